/*
 * Plays a minimal X11 window manager over its own xcb connection, so that tests can see what
 * windows ask for and decide what they get. The constructor claims the root window and announces
 * the manager. From then on requests are answered whenever the connection is drained, either by
 * the socket notifier in the Qt event loop or by the calls a test makes. The recorded requests and
 * the states kept for each window are shared by both routes. A window with states set has its
 * requests to move or resize recorded but not carried out.
 */
#include "ScriptedWindowManager.h"

#include <QObject>
#include <QSocketNotifier>

#include <array>
#include <cstdlib>
#include <cstring>

namespace testsupport::x11 {

namespace {

// xcb hands out replies allocated with malloc, so they must go back through free, not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// ICCCM's WM_STATE of a window shown as it is (not iconified).
constexpr uint32_t kNormalState = 1;

} // namespace

// m_running is set after the claim and the announcements have gone through; an early return leaves
// nothing on the root for the destructor to remove.
ScriptedWindowManager::ScriptedWindowManager(const QRect& freeArea, const QMargins& frame)
    : m_connection(xcb_connect(nullptr, nullptr))
    , m_frame(frame)
{
    xcb_connection_t* c = m_connection;
    if (xcb_connection_has_error(c))
        return;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // One client alone can be told of the requests about the root's
    // children instead of the server carrying them out: the window manager.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // The checked form waits for the server's verdict. The server refuses the redirect mask while
    // another client holds it, so this returns early if a window manager is already running.
    if (Reply<xcb_generic_error_t>(
            xcb_request_check(c, xcb_change_window_attributes_checked(c, m_root, XCB_CW_EVENT_MASK, &mask))))
        return;
    // Announced as the standard has it: its window, what it offers (Qt
    // reads a frame from _NET_FRAME_EXTENTS only where it is offered), and
    // the free area.
    m_check = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_check, m_root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    // The property stands on both windows and names the check window in each, which is how clients
    // tell a live manager from a leftover property on the root.
    const xcb_atom_t checkAtom = atom("_NET_SUPPORTING_WM_CHECK");
    for (const xcb_window_t window : {m_check, m_root})
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, checkAtom, XCB_ATOM_WINDOW, 32, 1, &m_check);
    const char name[] = "scripted";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_check, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                        uint32_t(std::strlen(name)), name);
    const std::array<xcb_atom_t, 7> offered = {
        atom("_NET_SUPPORTING_WM_CHECK"),    atom("_NET_WM_STATE"),        atom("_NET_WM_STATE_MAXIMIZED_VERT"),
        atom("_NET_WM_STATE_MAXIMIZED_HORZ"), atom("_NET_WM_STATE_FULLSCREEN"), atom("_NET_FRAME_EXTENTS"),
        atom("_NET_WORKAREA")};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32,
                        uint32_t(offered.size()), offered.data());
    const std::array<uint32_t, 4> area = {uint32_t(freeArea.x()), uint32_t(freeArea.y()), uint32_t(freeArea.width()),
                                          uint32_t(freeArea.height())};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL, 32,
                        uint32_t(area.size()), area.data());
    sync();
    m_running = true;
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { handleEvents(); });
    handleEvents();
}

ScriptedWindowManager::~ScriptedWindowManager()
{
    // The notifier watches the connection's descriptor, so it must go before the disconnect closes
    // it.
    m_notifier.reset();
    if (m_running) {
        // Properties on the root outlive the client that set them. Left behind, they would
        // announce a manager whose check window is gone.
        for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_WORKAREA"})
            xcb_delete_property(m_connection, m_root, atom(name));
        xcb_destroy_window(m_connection, m_check);
        sync();
    }
    xcb_disconnect(m_connection);
}

// The 0 asks the server to create the atom if it does not exist yet. Each call waits for an
// answer, so it can leave events in the queue.
xcb_atom_t ScriptedWindowManager::atom(const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void ScriptedWindowManager::sync()
{
    // The focus itself is of no interest. The server works through a connection's requests in
    // order, so this answer proves that all earlier ones have been processed.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    handleEvents();
}

// Every answer awaited on the connection may read events with it: they wait
// in the connection's queue, where the notifier does not see them, and are
// handled after the answer.
void ScriptedWindowManager::handleEvents()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        handle(event);
        std::free(event);
    }
}

void ScriptedWindowManager::handle(const xcb_generic_event_t* event)
{
    xcb_connection_t* c = m_connection;
    // The top bit marks events sent by another client; masking it off lets those take the same
    // path as the server's own.
    switch (event->response_type & 0x7f) {
    case XCB_MAP_REQUEST: {
        const xcb_window_t window = reinterpret_cast<const xcb_map_request_event_t*>(event)->window;
        // Left, right, top, bottom.
        const std::array<uint32_t, 4> extents = {uint32_t(m_frame.left()), uint32_t(m_frame.right()),
                                                 uint32_t(m_frame.top()), uint32_t(m_frame.bottom())};
        // No frame window is made: the extents are merely stated. They are written before the
        // window is mapped, so they are in place once it shows.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32,
                            uint32_t(extents.size()), extents.data());
        const std::array<uint32_t, 2> state = {kNormalState, XCB_WINDOW_NONE};
        const xcb_atom_t wmState = atom("WM_STATE");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, uint32_t(state.size()),
                            state.data());
        // Leaves the entry alone if setStates was called before the window was mapped.
        m_states.try_emplace(window);
        xcb_map_window(c, window);
        xcb_flush(c);
        break;
    }
    case XCB_CONFIGURE_REQUEST: {
        const auto* request = reinterpret_cast<const xcb_configure_request_event_t*>(event);
        constexpr uint16_t kPlaceAndSize =
            XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
        // A request to be raised or lowered alone is no move.
        if (!(request->value_mask & kPlaceAndSize))
            break;
        // The request is valid just for the fields in its mask, so the rest come from the present
        // area. A window at 10,20 sized 300x200 that asks for width 400 alone gives 10,20 and
        // 400x200.
        QRect asked = areaOnServer(request->window);
        if (request->value_mask & XCB_CONFIG_WINDOW_X)
            asked.moveLeft(request->x);
        if (request->value_mask & XCB_CONFIG_WINDOW_Y)
            asked.moveTop(request->y);
        if (request->value_mask & XCB_CONFIG_WINDOW_WIDTH)
            asked.setWidth(request->width);
        if (request->value_mask & XCB_CONFIG_WINDOW_HEIGHT)
            asked.setHeight(request->height);
        const std::vector<std::string>& states = m_states[request->window];
        // Recorded before the states are looked at, so a request that is then ignored still shows
        // up in requests().
        m_requests.push_back({asked, states});
        if (!states.empty())
            break;
        const std::array<uint32_t, 4> values = {uint32_t(asked.x()), uint32_t(asked.y()), uint32_t(asked.width()),
                                                uint32_t(asked.height())};
        // The redirect does not apply to the client that holds it, so this takes effect instead of
        // coming back as another request.
        xcb_configure_window(c, request->window, kPlaceAndSize, values.data());
        xcb_flush(c);
        break;
    }
    default:
        break;
    }
}

// Takes in events that have already arrived, without a round trip to the server. The reference is
// to the live list, which grows as later events are handled.
const std::vector<ScriptedWindowManager::Request>& ScriptedWindowManager::requests()
{
    handleEvents();
    return m_requests;
}

// Acts as the manager itself: the move is not recorded as a request and is made even when the
// window has states.
void ScriptedWindowManager::moveAndSize(xcb_window_t window, const QRect& area)
{
    const std::array<uint32_t, 4> values = {uint32_t(area.x()), uint32_t(area.y()), uint32_t(area.width()),
                                            uint32_t(area.height())};
    xcb_configure_window(m_connection, window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values.data());
    sync();
}

void ScriptedWindowManager::setStates(xcb_window_t window, const std::vector<std::string>& states)
{
    std::vector<xcb_atom_t> atoms;
    for (const std::string& name : states)
        atoms.push_back(atom(name.c_str()));
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                        uint32_t(atoms.size()), atoms.data());
    // Stored before sync() handles waiting events, so a request already in the queue is judged by
    // the new states. An empty list lets the window move itself again.
    m_states[window] = states;
    sync();
}

QRect ScriptedWindowManager::areaOf(xcb_window_t window)
{
    const QRect area = areaOnServer(window);
    // Waiting for the two answers may have queued events. The area was read before they are
    // handled, so it does not show their effect.
    handleEvents();
    return area;
}

// Leaves the queue alone, because handle() calls it in the middle of an event; draining here would
// nest one event inside another.
QRect ScriptedWindowManager::areaOnServer(xcb_window_t window)
{
    const Reply<xcb_get_geometry_reply_t> size(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    // A window's geometry gives its position relative to its parent, so its own origin is
    // translated to the root instead. If either answer fails, as for a destroyed window, the
    // result is a null rectangle.
    const Reply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
    if (!size || !place)
        return {};
    return QRect(place->dst_x, place->dst_y, size->width, size->height);
}

} // namespace testsupport::x11
