#pragma once

class Localization;
class Tournament;

// What the views show, handed to their builders at every build and fill by
// whoever places them (the main window): the tournament queries, the
// interface texts, and the choices that change what the queries are asked.
// The views keep none of it.
struct ViewData {
    const Tournament& tournament;
    const Localization& localization;
    // Kick-offs in the user's own time zone rather than the tournament's.
    bool localKickOffTimes = false;
    // Whether an event row links to the event's detail page (the server's
    // switch in the results data).
    bool eventDetailPages = false;
};
