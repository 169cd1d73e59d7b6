#pragma once

// Gives the property-list store the desktop's services: the clipboard that
// its diagnostic dump fills and the modal message box that shows node errors
// while a file's debug switch is on. The application object connects them
// for its lifetime.
void connectPlistToDesktop();
void disconnectPlistFromDesktop();
