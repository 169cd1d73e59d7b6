// Input through the X server: XTest events on a connection of the driver's
// own, exactly what a person's mouse and keyboard make the server send.
#include "Clocks.h"
#include "Input.h"

#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <stdexcept>

namespace windowbench {
namespace {

// X keysyms of the keys used.
constexpr xcb_keysym_t kReturn = 0xff0d;
constexpr xcb_keysym_t kUp = 0xff52;
constexpr xcb_keysym_t kDown = 0xff54;
constexpr xcb_keysym_t kBackspace = 0xff08;
constexpr xcb_keysym_t kTab = 0xff09;
constexpr xcb_keysym_t kEscape = 0xff1b;

// Works over two connections: its own sends the input and asks about windows, while the program's
// serves only to wait for the server in frameOnScreen. Callers give points and deltas in
// device-independent pixels; the root coordinates sent to the server are physical pixels, and
// m_ratio converts between them.
class XInput : public Input {
public:
    XInput(QWidget* window, xcb_connection_t* program, double ratio)
        : m_program(program)
        , m_client(static_cast<xcb_window_t>(window->winId()))
        , m_ratio(ratio)
    {
        // Null takes the display from DISPLAY. xcb_connect returns an object even when it fails,
        // so the error has to be asked for.
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            throw std::runtime_error("no connection to the X server");
        // This reply belongs to the connection's cache and must not be freed, unlike the other
        // replies here.
        const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(m_connection, &xcb_test_id);
        if (!xtest || !xtest->present)
            throw std::runtime_error("the X server has no XTEST extension");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        // Looked up ahead, so a key absent from the keyboard stops the benchmark here and no
        // lookup falls inside a measured key press.
        m_keyReturn = keycodeOf(kReturn);
        m_keyUp = keycodeOf(kUp);
        m_keyDown = keycodeOf(kDown);
        m_keyBackspace = keycodeOf(kBackspace);
        m_keyTab = keycodeOf(kTab);
        m_keyEscape = keycodeOf(kEscape);
    }
    ~XInput() override
    {
        if (m_cover != XCB_NONE)
            xcb_destroy_window(m_connection, m_cover);
        xcb_disconnect(m_connection);
    }

    void moveTo(QPoint point) override
    {
        // The origin is asked for on each call because the window may have moved. With a ratio of
        // 2 and the client at (100, 50), the point (10, 20) goes to (120, 90).
        const QPoint origin = clientOrigin();
        pointerTo(origin + QPoint(int(std::lround(point.x() * m_ratio)), int(std::lround(point.y() * m_ratio))));
    }
    void press() override { fake(XCB_BUTTON_PRESS, 1); }
    void release() override { fake(XCB_BUTTON_RELEASE, 1); }
    // X reports a wheel as buttons, 4 for up and 5 for down, so a notch is a press and a release.
    void wheelNotch(bool up) override
    {
        fake(XCB_BUTTON_PRESS, up ? 4 : 5);
        fake(XCB_BUTTON_RELEASE, up ? 4 : 5);
    }
    void key(Key key, bool down) override
    {
        const xcb_keycode_t code = key == Key::Return ? m_keyReturn
            : key == Key::Up                           ? m_keyUp
            : key == Key::Down                         ? m_keyDown
            : key == Key::Tab                          ? m_keyTab
            : key == Key::Escape                       ? m_keyEscape
                                                       : m_keyBackspace;
        fake(uint8_t(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE), code);
    }
    void letter(char letter, bool down) override
    {
        // The keysyms of the letters a to z are their ASCII codes.
        if (letter < 'a' || letter > 'z')
            throw std::runtime_error("the benchmark types only the letters a to z");
        // Zero means not looked up yet, as X keycodes start at 8. The first use of a letter
        // therefore costs a round trip to the server, later ones do not.
        xcb_keycode_t& code = m_keyLetters[letter - 'a'];
        if (!code)
            code = keycodeOf(xcb_keysym_t(letter));
        fake(uint8_t(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE), code);
    }

    // The frame's corner grip: the last pixels inside the frame's
    // bottom-right corner (the window manager's frame is the client's
    // ancestor just below the root).
    void beginResize() override
    {
        const QRect frame = frameRect();
        // QRect's right() and bottom() are the last pixels inside. A frame at (100, 50) of 400 by
        // 300 ends at (499, 349), so the pointer goes to (497, 348).
        pointerTo(QPoint(frame.right() - 2, frame.bottom() - 1));
        press();
    }
    // Each step adds to the pointer's last position, so beginResize must come first to place the
    // pointer and hold the button.
    void resizeStep(QSize delta) override { pointerBy(QPoint(delta.width(), delta.height())); }
    void endResize() override { release(); }

    // The middle of the title bar, between the frame's top and the client.
    void beginMove() override
    {
        const QRect frame = frameRect();
        const int clientTop = clientOrigin().y();
        // With the frame's top at 100 and the client's at 124, the pointer lands at 112, inside
        // the title bar. This needs a frame that is taller than the client at the top.
        pointerTo(QPoint(frame.center().x(), (frame.top() + clientTop) / 2));
        press();
    }
    void moveStep(QPoint delta) override { pointerBy(delta); }
    void endMove() override { release(); }

    bool hasWindowManager() override { return !windowManager().empty(); }

    // As wmctrl -b add|remove,maximized_vert,maximized_horz asks it.
    void maximize(bool on) override
    {
        // The first value adds (1) or removes (0) the states; both directions go in one message,
        // so the window manager changes them together. The last value gives the source as a pager.
        clientMessage(m_client, atom("_NET_WM_STATE"),
                      {on ? 1u : 0u, atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 2u});
    }
    // As a taskbar iconifies a window (ICCCM's WM_CHANGE_STATE, IconicState).
    void minimize() override { clientMessage(m_client, atom("WM_CHANGE_STATE"), {3u}); }
    // As a taskbar (a pager: source 2) brings a window back and activates it.
    void activate() override { clientMessage(m_client, atom("_NET_ACTIVE_WINDOW"), {2u, XCB_CURRENT_TIME, 0u}); }

    // A window of the driver's own, over the program's frame, with the size
    // and place the user asked for (the window manager keeps them), which
    // the window manager focuses as it does a new window; closed again.
    void cover(bool on) override
    {
        // Closing without an open cover does nothing. Only one window id is remembered, so an open
        // cover must be closed before the next is opened.
        if (!on) {
            if (m_cover != XCB_NONE)
                xcb_destroy_window(m_connection, m_cover);
            m_cover = XCB_NONE;
            xcb_flush(m_connection);
            return;
        }
        const QRect frame = frameRect();
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_cover = xcb_generate_id(m_connection);
        // With a background pixel the server fills the window by itself, so the driver need not
        // answer expose events.
        const uint32_t values[] = {screen->white_pixel};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_cover, m_root, int16_t(frame.x()),
                          int16_t(frame.y()), uint16_t(frame.width()), uint16_t(frame.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, values);
        // WM_NORMAL_HINTS: USPosition | USSize, then x, y, width, height.
        uint32_t hints[18] = {1u | 2u, uint32_t(frame.x()), uint32_t(frame.y()), uint32_t(frame.width()),
                              uint32_t(frame.height())};
        // The hints must be in place before the window is mapped, as the window manager reads them
        // when it places the window. The property has 18 words of 32 bits; those not set stay
        // zero.
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_cover, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
        xcb_map_window(m_connection, m_cover);
        xcb_flush(m_connection);
    }

    double frameOnScreen(double) override
    {
        // The server handles one connection's requests in order, so a reply to this small request
        // means that everything the program sent before it has been processed. The answer itself
        // is of no interest and is freed at once.
        free(xcb_get_input_focus_reply(m_program, xcb_get_input_focus(m_program), nullptr));
        return nowMs();
    }

    // The window manager's name, from the window it announces itself by.
    std::string windowManager() override
    {
        const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
        const xcb_atom_t name = atom("_NET_WM_NAME");
        const xcb_atom_t utf8 = atom("UTF8_STRING");
        std::string found;
        // The root window's property holds the id of a window that carries the name, hence two
        // queries. One 32-bit unit is asked for, and a length of 4 bytes confirms that an id came
        // back.
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, m_root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        if (reply && xcb_get_property_value_length(reply) == 4) {
            const xcb_window_t manager = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
            // The length is counted in 32-bit units, so 64 allows a name of up to 256 bytes.
            xcb_get_property_reply_t* title = xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 0, manager, name, utf8, 0, 64), nullptr);
            if (title)
                found.assign(static_cast<const char*>(xcb_get_property_value(title)),
                             size_t(xcb_get_property_value_length(title)));
            free(title);
            // A window manager without a readable name must still give a text, because
            // hasWindowManager takes an empty one to mean there is none.
            if (found.empty())
                found = "a window manager";
        }
        free(reply);
        return found;
    }

private:
    xcb_atom_t atom(const char* name)
    {
        // The 0 lets the server create an atom that does not exist yet. Each call waits for a
        // reply; if none comes, the result is XCB_ATOM_NONE.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return found;
    }

    // A message takes at most five values, the size of data32; those not given stay zero from the
    // initialisation.
    void clientMessage(xcb_window_t window, xcb_atom_t type, std::initializer_list<uint32_t> data)
    {
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = type;
        int i = 0;
        for (uint32_t value : data)
            event.data.data32[i++] = value;
        // Sent to the root with the substructure masks, which is how a window manager receives
        // requests about other clients' windows. The event's window field says which window is
        // meant.
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(m_connection);
    }

    // The position counts only for motion; buttons and keys act where the pointer and the focus
    // are. XCB_CURRENT_TIME asks for no delay.
    void fake(uint8_t type, uint8_t detail, QPoint at = {})
    {
        xcb_test_fake_input(m_connection, type, detail, XCB_CURRENT_TIME, m_root, int16_t(at.x()), int16_t(at.y()),
                            XCB_NONE);
        // Without the flush the event could wait in the connection's buffer, and the time measured
        // would include that wait.
        xcb_flush(m_connection);
    }
    void pointerTo(QPoint root)
    {
        // Remembered so that pointerBy can go on from here without asking the server.
        m_pointer = root;
        // A detail of 0 makes the motion absolute, in root coordinates.
        fake(XCB_MOTION_NOTIFY, 0, root);
    }
    // The delta is in device-independent pixels.
    void pointerBy(QPoint delta)
    {
        // Each step is rounded by itself: with a ratio of 1.5, a delta of 3 gives 4.5 and moves 5
        // pixels.
        pointerTo(m_pointer + QPoint(int(std::lround(delta.x() * m_ratio)), int(std::lround(delta.y() * m_ratio))));
    }

    QPoint clientOrigin()
    {
        // Translating the client's own (0, 0) gives its place on the root whatever frames lie
        // between them, where its geometry would be relative to its parent only.
        xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, m_client, m_root, 0, 0), nullptr);
        if (!reply)
            throw std::runtime_error("the window is gone");
        const QPoint origin(reply->dst_x, reply->dst_y);
        free(reply);
        return origin;
    }

    // The outer rectangle, border included, of the client's top-level
    // ancestor, in root coordinates.
    QRect frameRect()
    {
        xcb_window_t window = m_client;
        // Climbs until the parent is the root. Without a frame the loop stops at once and the
        // client itself is measured; the limit of 16 keeps the climb finite.
        for (int depth = 0; depth < 16; ++depth) {
            xcb_query_tree_reply_t* tree =
                xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr);
            if (!tree)
                throw std::runtime_error("the window is gone");
            const xcb_window_t parent = tree->parent;
            free(tree);
            if (parent == m_root || parent == XCB_NONE)
                break;
            window = parent;
        }
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        if (!geometry)
            throw std::runtime_error("the window is gone");
        const int border = geometry->border_width;
        // The geometry's width and height leave the border out, while x and y are its outer
        // corner. A width of 800 with a border of 1 therefore gives 802.
        const QRect frame(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
        free(geometry);
        return frame;
    }

    // Searches the keyboard mapping for the first keycode that carries the keysym and throws if
    // there is none, so a returned code is never 0.
    xcb_keycode_t keycodeOf(xcb_keysym_t keysym)
    {
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        // Both ends are included: keycodes 8 to 255 make 248, which still fits the request's 8-bit
        // count.
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, uint8_t(count)), nullptr);
        if (!mapping)
            throw std::runtime_error("no keyboard mapping");
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
        const int perCode = mapping->keysyms_per_keycode;
        xcb_keycode_t found = 0;
        for (int code = 0; code < count && !found; ++code) {
            for (int column = 0; column < perCode && !found; ++column) {
                // The mapping is a flat table with perCode entries for each keycode. With 7 per
                // code and a lowest keycode of 8, entry 196 is row 28, column 0, which is keycode
                // 36.
                if (keysyms[code * perCode + column] == keysym)
                    found = xcb_keycode_t(setup->min_keycode + code);
            }
        }
        free(mapping);
        if (!found)
            throw std::runtime_error("a key the benchmark presses is not on the keyboard");
        return found;
    }

    xcb_connection_t* m_connection = nullptr;
    // Borrowed from the program: the destructor closes only m_connection, and this one must stay
    // open as long as frameOnScreen is called.
    xcb_connection_t* m_program;
    xcb_window_t m_client;
    xcb_window_t m_root = XCB_NONE;
    double m_ratio;
    // The last position sent, in physical root pixels. The steps of a move or resize build on it.
    QPoint m_pointer;
    xcb_keycode_t m_keyReturn = 0, m_keyUp = 0, m_keyDown = 0, m_keyBackspace = 0, m_keyTab = 0, m_keyEscape = 0;
    xcb_window_t m_cover = XCB_NONE;
    xcb_keycode_t m_keyLetters[26] = {};
};

} // namespace

// The untyped pointer must be the program's xcb_connection_t, since the cast cannot check it. The
// caller owns the result; the constructor throws if the server, its XTEST extension or a needed
// key is not available.
std::unique_ptr<Input> makeXInput(QWidget* window, void* programConnection, double devicePixelRatio)
{
    return std::make_unique<XInput>(window, static_cast<xcb_connection_t*>(programConnection), devicePixelRatio);
}

} // namespace windowbench
