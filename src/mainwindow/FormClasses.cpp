/*
 * Holds the table of classes a form may declare and moves property values between forms and live
 * objects through it. buildClasses makes one ClassDecl per class, bases first, and each Property
 * joins a key, a type and a default to a setter that finds its object in a Target. declaredBlob
 * writes a class's properties to bytes in declared order; apply decodes such bytes, asking the
 * class for the type of each key, and runs the setters in blob order. The table is built once, and
 * its order of declaration decides the order of the setters.
 */
#include "mainwindow/FormClasses.h"

#include "platform/network/HTTPSocket.h"
#include "platform/system/Timer.h"
#include "platform/windows/Canvas.h"
#include "platform/windows/PagePanel.h"
#include "platform/windows/StandardControls.h"
#include "platform/windows/Window.h"
#include "toolkit/buttons/TAK_UI_Button.h"
#include "toolkit/scrollviews/TAK_UI_RSScrollbar.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewMultiPanelTable.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewTable.h"
#include "toolkit/scrollviews/TAK_UI_TableCellView.h"
#include "toolkit/sizing/TAK_UI_DeactivableBackground.h"
#include "toolkit/sizing/TAK_UI_SizeManagedCanvas.h"
#include "toolkit/toolbars/TAK_UI_BaseToolbar.h"
#include "toolkit/toolbars/TAK_UI_SearchField.h"
#include "toolkit/toolbars/TAK_UI_ToolbarButton.h"
#include "toolkit/toolbars/TAK_UI_ToolbarSeparator.h"
#include "toolkit/toolbars/TAK_UI_WindowResizer.h"
#include "views/matchdetail/MatchDetailHeaderView.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace form {

namespace {

using platform::Color;

// The object a setter works on, as the class that declares the property.
template <class T>
T& as(Target& target)
{
    // Stays null when the Target member for T is unset, when the control is not a T, or when T is
    // none of the kinds below; each case ends in the throw.
    T* object = nullptr;
    // Only controls need a cast at run time, since one pointer stands for many classes. A
    // dynamic_cast of a null control gives null, so an unset target and a control of the wrong
    // class are caught by the same check.
    if constexpr (std::is_base_of_v<platform::Control, T>)
        object = dynamic_cast<T*>(target.control);
    else if constexpr (std::is_base_of_v<platform::Window, T>)
        object = target.window;
    else if constexpr (std::is_same_v<T, platform::HTTPSocket>)
        object = target.socket;
    else if constexpr (std::is_same_v<T, platform::Timer>)
        object = target.timer;
    // Throws std::logic_error, not std::runtime_error: the blob was readable, but the caller
    // paired the class with an object that does not fit it.
    if (!object)
        throw std::logic_error("form property set on an object of another class");
    return *object;
}

// The blob type that belongs to a C++ type. It must choose in step with valueAs, because a reader
// decodes by this type and the setter then unpacks the value as M.
template <class M>
constexpr ValueType valueTypeOf()
{
    if constexpr (std::is_same_v<M, bool>)
        return ValueType::Boolean;
    else if constexpr (std::is_same_v<M, int32_t>)
        return ValueType::Integer;
    else if constexpr (std::is_same_v<M, Color>)
        return ValueType::Color;
    else
        return ValueType::String;
}

// Unpacks a value as M, the counterpart of valueTypeOf. A new value type needs a branch in both,
// or it falls through to the string case.
template <class M>
M valueAs(const Value& value)
{
    if constexpr (std::is_same_v<M, bool>)
        return asBool(value);
    else if constexpr (std::is_same_v<M, int32_t>)
        return asInt(value);
    else if constexpr (std::is_same_v<M, Color>)
        return asColor(value);
    else
        return asString(value);
}

// A property held in a data member.
template <class T, class M>
Property member(const char* key, M T::*field, M formDefault)
{
    // The setter keeps only the pointer to member; the object is looked up anew on each call, so
    // one Property serves all objects of the class. Because callers name T and M explicitly, a
    // field inherited from a base of T can be passed too.
    return {QString::fromLatin1(key), valueTypeOf<M>(),
            [field](Target& target, const Value& value) { as<T>(target).*field = valueAs<M>(value); },
            Value(formDefault)};
}

// A property set through a function.
template <class T, class M>
Property setter(const char* key, void (*set)(T&, M), M formDefault)
{
    // Callers name T and M explicitly, which lets a lambda without captures turn into the plain
    // function pointer. A lambda that captures something does not convert and will not compile
    // here.
    return {QString::fromLatin1(key), valueTypeOf<M>(),
            [set](Target& target, const Value& value) { set(as<T>(target), valueAs<M>(value)); },
            Value(formDefault)};
}

// A property the platform keeps no use for (focus rings, data binding...):
// declared so that forms can carry it, and otherwise ignored.
Property kept(const char* key, Value formDefault)
{
    // The members are initialised from left to right, so typeOf reads the default before std::move
    // empties it. The empty setter never calls as, so a kept property accepts any target.
    return {QString::fromLatin1(key), typeOf(formDefault), [](Target&, const Value&) {}, std::move(formDefault)};
}

using std::vector;
using C = platform::Control;

std::map<QString, std::unique_ptr<ClassDecl>> buildClasses()
{
    // The map owns each ClassDecl on the heap. Base pointers and the pointers into property lists
    // therefore stay valid when the map grows or is returned.
    std::map<QString, std::unique_ptr<ClassDecl>> classes;
    // Adds one class to the table. Each name may be added only once: a second add would destroy
    // the first declaration while derived classes still point to it.
    const auto add = [&](const char* name, const char* base, vector<Property> properties) {
        // A base has to be added before the classes that derive from it, as at() throws
        // std::out_of_range for a name not yet in the map. The constructor also copies the base's
        // lists at once, so the base must be complete by then.
        const ClassDecl* baseDecl = base ? classes.at(QString::fromLatin1(base)).get() : nullptr;
        classes[QString::fromLatin1(name)] =
            std::make_unique<ClassDecl>(QString::fromLatin1(name), baseDecl, std::move(properties));
    };

    // ---- Windows --------------------------------------------------------------
    using W = platform::Window;
    // The platform takes both sides of a size limit in one call, so each limit setter reads the
    // other side back and passes it on. MinWidth 640 followed by MinHeight 400 first sets 640 by
    // the present minimum height, then 640 by 400.
    add("Window", nullptr,
        {
            kept("Placement", int32_t(0)),
            setter<W, int32_t>("Width", [](W& w, int32_t v) { w.setWidth(v); }, 100),
            setter<W, int32_t>("Height", [](W& w, int32_t v) { w.setHeight(v); }, 100),
            setter<W, int32_t>("MinWidth", [](W& w, int32_t v) { w.setMinimumSize(v, w.minimumHeight()); }, 64),
            setter<W, int32_t>("MinHeight", [](W& w, int32_t v) { w.setMinimumSize(w.minimumWidth(), v); }, 64),
            setter<W, int32_t>("MaxWidth", [](W& w, int32_t v) { w.setMaximumSize(v, w.maximumHeight()); }, 32000),
            setter<W, int32_t>("MaxHeight", [](W& w, int32_t v) { w.setMaximumSize(w.maximumWidth(), v); }, 32000),
            kept("Frame", int32_t(0)),
            kept("Composite", false),
            kept("HasBackColor", false),
            setter<W, Color>("BackColor", [](W& w, Color c) { w.setBackgroundColor(c.toQColor()); }, Color(255, 255, 255)),
            setter<W, QString>("Title", [](W& w, QString t) { w.setTitle(t); }, QString()),
            // Shown once the window is built (see the window's construction).
            kept("Visible", true),
            kept("FullScreen", false),
            kept("MenuBarVisible", true),
            kept("CloseButton", true),
            setter<W, bool>("Resizeable", [](W& w, bool on) { w.setResizable(on); }, true),
            kept("LiveResize", true),
            setter<W, bool>("MaximizeButton", [](W& w, bool on) { w.setMaximizeButton(on); }, true),
            setter<W, bool>("MinimizeButton", [](W& w, bool on) { w.setMinimizeButton(on); }, true),
            kept("FullScreenButton", false),
            kept("MacProcID", int32_t(0)),
        });

    // ---- Non-visual controls --------------------------------------------------
    using S = platform::HTTPSocket;
    // Without a base this class has no placement or name properties, and isA("Control") is false
    // for it. Its setters find their object in Target::socket.
    add("HTTPSocket", nullptr,
        {
            kept("Address", QString()),
            member<S, QString>("HTTPProxyAddress", &S::httpProxyAddress, QString()),
            member<S, int32_t>("HTTPProxyPort", &S::httpProxyPort, 0),
            kept("Port", int32_t(0)),
            kept("Yield", false),
        });
    using T = platform::Timer;
    // Mode is clamped before the cast, so the enum never receives a number outside 0 to 2: 5
    // becomes 2 and -1 becomes 0. Period is passed on as it comes.
    add("Timer", nullptr,
        {
            setter<T, int32_t>("Mode", [](T& t, int32_t v) { t.setMode(static_cast<T::Mode>(std::clamp(v, 0, 2))); }, 2),
            setter<T, int32_t>("Period", [](T& t, int32_t v) { t.setPeriod(v); }, 1000),
        });

    // ---- Visual controls ------------------------------------------------------
    add("Control", nullptr,
        {
            setter<C, QString>("Name", [](C& c, QString n) { c.setName(n); }, QString()),
            kept("Index", int32_t(INT32_MIN)),
            // Placed by the form when the control is added.
            kept("InitialParent", QString()),
            kept("TabPanelIndex", int32_t(0)),
            setter<C, int32_t>("Left", [](C& c, int32_t v) { c.setLeft(v); }, 0),
            setter<C, int32_t>("Top", [](C& c, int32_t v) { c.setTop(v); }, 0),
            // The layout places the control: its own size setter is not asked.
            setter<C, int32_t>("Width", [](C& c, int32_t v) { c.setBounds(c.left(), c.top(), v, c.height()); }, 100),
            setter<C, int32_t>("Height", [](C& c, int32_t v) { c.setBounds(c.left(), c.top(), c.width(), v); }, 100),
            member<C, bool>("LockLeft", &C::edgeLockLeft, true),
            member<C, bool>("LockTop", &C::edgeLockTop, true),
            member<C, bool>("LockRight", &C::edgeLockRight, false),
            member<C, bool>("LockBottom", &C::edgeLockBottom, false),
            member<C, int32_t>("TabIndex", &C::tabIndex, 0),
            setter<C, bool>("Visible", [](C& c, bool on) { c.setVisible(on); }, true),
            setter<C, bool>("Enabled", [](C& c, bool on) { c.setEnabled(on); }, true),
            member<C, bool>("AutoDeactivate", &C::autoDeactivate, true),
            kept("HelpTag", QString()),
            kept("Transparent", true),
            kept("TabStop", true),
            kept("UseFocusRing", true),
            // Whether a click gives the control the keyboard focus: said of
            // the drawn controls; the platform's own (text fields, scroll
            // bars) take it as the platform makes them.
            setter<C, bool>("AcceptFocus",
                            [](C& c, bool on) {
                                // AcceptFocus is declared for every control, so the cast may fail
                                // here without being an error: a control that is no canvas is
                                // passed over, where as would have thrown.
                                if (auto* canvas = dynamic_cast<platform::Canvas*>(&c))
                                    canvas->setAcceptFocus(on);
                            },
                            false),
            kept("AcceptTabs", false),
            kept("DoubleBuffer", false),
            kept("EraseBackground", false),
        });

    using PP = platform::PagePanel;
    // PanelCount stands before Value so that the panels exist by the time one is chosen. Swapping
    // the two would ask for a panel while the old count still holds.
    add("PagePanel", "Control",
        {
            setter<PP, int32_t>("PanelCount", [](PP& p, int32_t v) { p.setPanelCount(v); }, 1),
            setter<PP, int32_t>("Value", [](PP& p, int32_t v) { p.setValue(v); }, 0),
        });

    using L = platform::Label;
    // Of the label's own properties, only Text, Bold, TextAlign and Multiline reach the control.
    // The font, colour and data keys are decoded and dropped, so changing them in a form changes
    // nothing on screen through this table.
    add("Label", "Control",
        {
            setter<L, QString>("Text", [](L& l, QString t) { l.setText(t); }, QString()),
            kept("TextFont", QStringLiteral("System")),
            kept("TextColor", Color(0, 0, 0)),
            setter<L, bool>("Bold", [](L& l, bool on) { l.setBold(on); }, false),
            kept("Italic", false),
            kept("Underline", false),
            kept("Selectable", false),
            setter<L, int32_t>("TextAlign", [](L& l, int32_t v) { l.setAlignment(v); }, 0),
            setter<L, bool>("Multiline", [](L& l, bool on) { l.setMultiline(on); }, false),
            kept("DataSource", QString()),
            kept("DataField", QString()),
        });

    using TF = platform::TextField;
    // Only Password, Text and CueText act on the field, next to what Control declares. ReadOnly,
    // LimitText, Mask and the other kept keys are accepted without effect, so a form cannot rely
    // on them here. Password comes before Text, so the masking is set before the text arrives.
    add("TextField", "Control",
        {
            kept("Border", true),
            kept("BackColor", Color(255, 255, 255)),
            kept("TextColor", Color(0, 0, 0)),
            kept("TextFont", QStringLiteral("System")),
            kept("Bold", false),
            kept("Italic", false),
            kept("Underline", false),
            kept("ReadOnly", false),
            kept("AutomaticallyCheckSpelling", false),
            kept("Alignment", int32_t(0)),
            kept("LimitText", int32_t(0)),
            setter<TF, bool>("Password", [](TF& f, bool on) { f.setMasked(on); }, false),
            setter<TF, QString>("Text", [](TF& f, QString t) { f.setText(t); }, QString()),
            setter<TF, QString>("CueText", [](TF& f, QString t) { f.setCueText(t); }, QString()),
            kept("Mask", QString()),
            kept("Format", QString()),
            kept("DataSource", QString()),
            kept("DataField", QString()),
        });

    using SB = platform::ScrollBar;
    // The setters address platform::ScrollBar, so any scroll bar derived from it can take this
    // blob. The range comes before Value: with Maximum 500 and Value 250, the range already
    // reaches 500 when 250 is set.
    add("TAK_UI_RSScrollbar", "Control",
        {
            setter<SB, int32_t>("Minimum", [](SB& s, int32_t v) { s.setMinimum(v); }, 0),
            setter<SB, int32_t>("Maximum", [](SB& s, int32_t v) { s.setMaximum(v); }, 100),
            setter<SB, int32_t>("Value", [](SB& s, int32_t v) { s.setValue(v); }, 0),
            setter<SB, int32_t>("LineStep", [](SB& s, int32_t v) { s.setLineStep(v); }, 1),
            setter<SB, int32_t>("PageStep", [](SB& s, int32_t v) { s.setPageStep(v); }, 20),
            setter<SB, bool>("LiveScroll", [](SB& s, bool on) { s.setLiveScroll(on); }, true),
        });

    using SF = TAK_UI_SearchField;
    // minWidth here is the search field's own and has no tie to the key of that name in
    // TAK_UI_SizeManagedCanvas, because this class derives straight from Control.
    add("TAK_UI_SearchField", "Control",
        {
            member<SF, bool>("hasMenu", &SF::hasMenu, false),
            member<SF, bool>("flexibleResize", &SF::flexibleResize, false),
            member<SF, int32_t>("minWidth", &SF::minWidth, -1),
            kept("HasBackColor", false),
            kept("BackColor", Color(255, 255, 255)),
        });

    // Renderer is only kept, so a blob acts on a web view solely through the properties of
    // Control. No C++ class has to be named for it.
    add("WebView", "Control", {kept("Renderer", int32_t(0))});

    using WR = TAK_UI_WindowResizer;
    add("TAK_UI_WindowResizer", "Control", {member<WR, bool>("LiveUpdate", &WR::LiveUpdate, false)});

    // ---- The toolkit's size-managed controls ----------------------------------
    using NF = TAK_UI_WindowsNoFlickerCanvas;
    // The base names given here form a chain of their own beside the C++ inheritance, and the two
    // have to agree. A blob from declaredBlob carries inherited keys too, so the object must pass
    // the cast in as for every class up the chain.
    add("TAK_UI_WindowsNoFlickerCanvas", "Control",
        {setter<NF, bool>("defaultCanvasBehavior", [](NF& c, bool on) { c.setDefaultCanvasBehavior(on); }, false)});

    using SM = TAK_UI_SizeManagedCanvas;
    // The limits go through setters, so the canvas can act on a change, while the default sizes
    // are bare fields and storing them starts nothing. Control's Width and Height come earlier in
    // declared order, so the control already has its form size when the limits arrive.
    add("TAK_UI_SizeManagedCanvas", "TAK_UI_WindowsNoFlickerCanvas",
        {
            member<SM, int32_t>("unmanagedWidth", &SM::unmanagedWidth, 0),
            member<SM, int32_t>("unmanagedHeight", &SM::unmanagedHeight, 0),
            setter<SM, bool>("keepSizeInsideBounds", [](SM& c, bool on) { c.setKeepSizeInsideBounds(on); }, false),
            setter<SM, int32_t>("minWidth", [](SM& c, int32_t v) { c.setMinWidth(v); }, -1),
            setter<SM, int32_t>("maxWidth", [](SM& c, int32_t v) { c.setMaxWidth(v); }, -1),
            setter<SM, int32_t>("minHeight", [](SM& c, int32_t v) { c.setMinHeight(v); }, -1),
            setter<SM, int32_t>("maxHeight", [](SM& c, int32_t v) { c.setMaxHeight(v); }, -1),
            member<SM, int32_t>("defaultWidth", &SM::defaultWidth, -1),
            member<SM, int32_t>("defaultHeight", &SM::defaultHeight, -1),
            member<SM, bool>("initialResizeToDefaultWidth", &SM::initialResizeToDefaultWidth, false),
            member<SM, bool>("initialResizeToDefaultHeight", &SM::initialResizeToDefaultHeight, false),
            setter<SM, bool>("initialResizeToContentWidth",
                             [](SM& c, bool on) { c.setInitialResizeToContentWidth(on); }, false),
            setter<SM, bool>("initialResizeToContentHeight",
                             [](SM& c, bool on) { c.setInitialResizeToContentHeight(on); }, false),
            member<SM, int32_t>("resizeByContentExtraWidth", &SM::resizeByContentExtraWidth, 0),
            member<SM, int32_t>("resizeByContentExtraHeight", &SM::resizeByContentExtraHeight, 0),
            setter<SM, bool>("flexibleResizeInToolbar", [](SM& c, bool on) { c.setFlexibleResizeInToolbar(on); },
                             false),
        });

    using V = TAK_UI_View;
    // The key clipSubviews and the field clipSubViews differ in one letter's case. Forms and blobs
    // go by the key, and declaredBlob insists on its exact spelling.
    add("TAK_UI_View", "TAK_UI_SizeManagedCanvas",
        {
            member<V, bool>("selected", &V::selected, false),
            member<V, int32_t>("zIndex", &V::zIndex, 0),
            member<V, bool>("clipSubviews", &V::clipSubViews, false),
        });

    using IV = TAK_UI_ImageView;
    // These are all plain stores into fields, so their order among themselves has no effect on the
    // result; it only fixes the order of the keys in a blob.
    add("TAK_UI_ImageView", "TAK_UI_View",
        {
            member<IV, int32_t>("resizeMode", &IV::resizeMode, 0),
            member<IV, int32_t>("resizeLimit", &IV::resizeLimit, 0),
            member<IV, int32_t>("imageAlignH", &IV::imageAlignH, 0),
            member<IV, int32_t>("imageAlignV", &IV::imageAlignV, 0),
            member<IV, int32_t>("leftCapWidth", &IV::leftCapWidth, 0),
            member<IV, int32_t>("rightCapWidth", &IV::rightCapWidth, 0),
            member<IV, int32_t>("topCapHeight", &IV::topCapHeight, 0),
            member<IV, int32_t>("bottomCapHeight", &IV::bottomCapHeight, 0),
        });

    using MS = TAK_UI_MultiStateImageView;
    // currentState is applied before numberOfStates, so its setter runs while the object still has
    // its earlier number of states.
    add("TAK_UI_MultiStateImageView", "TAK_UI_ImageView",
        {
            setter<MS, int32_t>("sourceImageLayout", [](MS& c, int32_t v) { c.setSourceImageLayout(v); }, 0),
            setter<MS, int32_t>("currentState", [](MS& c, int32_t v) { c.setCurrentStateProperty(v); }, 0),
            setter<MS, int32_t>("numberOfStates", [](MS& c, int32_t v) { c.setNumberOfStatesProperty(v); }, 0),
        });

    using DB = TAK_UI_DeactivableBackground;
    add("TAK_UI_DeactivableBackground", "TAK_UI_MultiStateImageView",
        {member<DB, bool>("moveWindowByBackground", &DB::moveWindowByBackground, false)});

    using TB = TAK_UI_BaseToolbar;
    add("TAK_UI_BaseToolbar", "TAK_UI_DeactivableBackground",
        {
            member<TB, bool>("autoPositionEnclosedItems", &TB::autoPositionEnclosedItems, false),
            member<TB, int32_t>("defaultControlsSpacing", &TB::defaultControlsSpacing, 0),
            member<TB, int32_t>("toolBarOrientation", &TB::toolBarOrientation, 0),
        });

    using TS = TAK_UI_ToolbarSeparator;
    add("TAK_UI_ToolbarSeparator", "TAK_UI_DeactivableBackground", {member<TS, int32_t>("style", &TS::style, 0)});

    using BB = TAK_UI_BaseButton;
    // caption and value stand last because they go through setters: by then the font, offsets,
    // toggleable and the other plain fields hold the form's values. A new plain field belongs
    // above them for the same reason.
    add("TAK_UI_BaseButton", "TAK_UI_MultiStateImageView",
        {
            member<BB, bool>("bold", &BB::bold, false),
            member<BB, bool>("italic", &BB::italic, false),
            member<BB, bool>("underline", &BB::underline, false),
            member<BB, QString>("textFont", &BB::textFont, QString()),
            member<BB, int32_t>("textSize", &BB::textSize, 0),
            member<BB, Color>("textColor", &BB::textColor, Color(0, 0, 0)),
            member<BB, int32_t>("captionPositionOffsetX", &BB::captionPositionOffsetX, 0),
            member<BB, int32_t>("captionPositionOffsetY", &BB::captionPositionOffsetY, 0),
            member<BB, bool>("embossCaptionWhenPressed", &BB::embossCaptionWhenPressed, false),
            member<BB, int32_t>("iconPositionRefX", &BB::iconPositionRefX, 0),
            member<BB, int32_t>("iconPositionRefY", &BB::iconPositionRefY, 0),
            member<BB, int32_t>("iconPositionOffsetX", &BB::iconPositionOffsetX, 0),
            member<BB, int32_t>("iconPositionOffsetY", &BB::iconPositionOffsetY, 0),
            member<BB, bool>("enableMouseOverState", &BB::enableMouseOverState, true),
            member<BB, bool>("swapPressedState", &BB::swapPressedState, false),
            member<BB, bool>("toggleable", &BB::toggleable, false),
            member<BB, bool>("worksWhileDeactivated", &BB::worksWhileDeactivated, false),
            member<BB, int32_t>("menuType", &BB::menuType, 0),
            member<BB, int32_t>("leftCapMenuWidth", &BB::leftCapMenuWidth, 0),
            member<BB, int32_t>("rightCapMenuWidth", &BB::rightCapMenuWidth, 0),
            member<BB, int32_t>("menuIndicatorType", &BB::menuIndicatorType, 0),
            member<BB, int32_t>("menuIndicatorSize", &BB::menuIndicatorSize, 0),
            member<BB, int32_t>("menuIndicatorPosition", &BB::menuIndicatorPosition, 0),
            member<BB, int32_t>("menuIndicatorPositionOffsetX", &BB::menuIndicatorPositionOffsetX, 0),
            member<BB, int32_t>("menuIndicatorPositionOffsetY", &BB::menuIndicatorPositionOffsetY, 0),
            setter<BB, QString>("caption", [](BB& b, QString t) { b.setCaption(t); }, QString()),
            setter<BB, bool>("value", [](BB& b, bool on) { b.setValue(on); }, false),
        });

    using B = TAK_UI_Button;
    // style is declared anew by this class, TAK_UI_ToolbarButton and TAK_UI_ToolbarSeparator,
    // since each setter writes the field of the class it names. None of the three derives from
    // another in this table, so the keys never meet.
    add("TAK_UI_Button", "TAK_UI_BaseButton", {member<B, int32_t>("style", &B::style, 0)});
    using TBB = TAK_UI_ToolbarButton;
    add("TAK_UI_ToolbarButton", "TAK_UI_BaseButton", {member<TBB, int32_t>("style", &TBB::style, 0)});

    using SV = TAK_UI_ScrollView;
    // Keys are matched by their spelling, so scrollAreaUseRealContenSize must stay as it is
    // written, or forms that carry it would no longer find it. needLayout and toggleSelection are
    // on unless a form turns them off.
    add("TAK_UI_ScrollView", "TAK_UI_View",
        {
            member<SV, bool>("needLayout", &SV::needLayout, true),
            member<SV, bool>("scrollAreaUseRealContenSize", &SV::scrollAreaUseRealContenSize, false),
            member<SV, int32_t>("contentAlignOffsetX", &SV::contentAlignOffsetX, 0),
            member<SV, int32_t>("contentAlignOffsetY", &SV::contentAlignOffsetY, 0),
            member<SV, bool>("disableHScrollbar", &SV::disableHScrollbar, false),
            member<SV, bool>("disableVScrollbar", &SV::disableVScrollbar, false),
            member<SV, int32_t>("backgroundImageAlignH", &SV::backgroundImageAlignH, 0),
            member<SV, int32_t>("backgroundImageAlignV", &SV::backgroundImageAlignV, 0),
            member<SV, int32_t>("backgroundImageScaleMode", &SV::backgroundImageScaleMode, 0),
            member<SV, bool>("allowMultipleSelection", &SV::allowMultipleSelection, false),
            member<SV, bool>("toggleSelection", &SV::toggleSelection, true),
            member<SV, int32_t>("defaultSubViewItemWidth", &SV::defaultSubViewItemWidth, 48),
            member<SV, int32_t>("defaultSubViewItemHeight", &SV::defaultSubViewItemHeight, 48),
        });
    // An empty list still makes the name known to classNamed and gives the class all properties of
    // its base.
    add("Stage2View", "TAK_UI_ScrollView", {});

    using ST = TAK_UI_ScrollViewTable;
    add("TAK_UI_ScrollViewTable", "TAK_UI_ScrollView",
        {
            member<ST, int32_t>("defaultRowCellHeight", &ST::defaultRowCellHeight, 48),
            member<ST, int32_t>("defaultSectionCellHeight", &ST::defaultSectionCellHeight, 24),
        });
    add("TAK_UI_ScrollViewMultiPanelTable", "TAK_UI_ScrollViewTable", {});

    using CV = TAK_UI_TableCellView;
    add("TAK_UI_TableCellView", "TAK_UI_View",
        {
            member<CV, int32_t>("cellType", &CV::cellType, -1),
            member<CV, bool>("alternateBackground", &CV::alternateBackground, false),
        });

    using MH = MatchDetailHeader;
    // The longest blobs come by inheritance: the keys start with Control's, go on through
    // TAK_UI_WindowsNoFlickerCanvas, TAK_UI_SizeManagedCanvas, TAK_UI_View and
    // TAK_UI_TableCellView, and end with these.
    add("MatchDetailHeader", "TAK_UI_TableCellView",
        {
            member<MH, QString>("city", &MH::city, QString()),
            member<MH, QString>("stadium", &MH::stadium, QString()),
            member<MH, QString>("team1", &MH::team1, QString()),
            member<MH, QString>("team2", &MH::team2, QString()),
            member<MH, QString>("result1", &MH::result1, QString()),
            member<MH, QString>("result2", &MH::result2, QString()),
            member<MH, QString>("time", &MH::time, QString()),
            member<MH, QString>("date", &MH::date, QString()),
            member<MH, QString>("stage_or_date", &MH::stage_or_date, QString()),
            member<MH, int32_t>("matchNumber", &MH::matchNumber, 0),
            member<MH, Color>("stageColor", &MH::stageColor, Color(0, 0, 0)),
        });

    return classes;
}

const std::map<QString, std::unique_ptr<ClassDecl>>& classes()
{
    // A local static is built on the first call, once even if several threads arrive together. The
    // table is const from then on, so pointers into it stay good until the program's statics are
    // destroyed.
    static const auto table = buildClasses();
    return table;
}

} // namespace

// Pointers in m_all and the two hashes lead into m_properties of this object and of its bases. So
// m_properties must not change after construction, a base must outlive its derived classes, and a
// copied ClassDecl would still point into the one it was copied from.
ClassDecl::ClassDecl(QString name, const ClassDecl* base, std::vector<Property> properties)
    : m_name(std::move(name))
    , m_base(base)
    , m_properties(std::move(properties))
{
    // The base's lists already include those of its own bases, so one copy brings in the whole
    // chain.
    if (m_base) {
        m_all = m_base->m_all;
        m_index = m_base->m_index;
    }
    // Inserting a key that is already in m_index replaces the base's entry, which lets a class
    // redeclare a property. m_all only appends, so it would list both declarations.
    for (const Property& property : m_properties) {
        m_all.push_back(&property);
        m_index.insert(property.key.toLower(), &property);
    }
    // Filled from the finished m_index so that hidden base properties stay out. If a base declares
    // "Value" and this class "value", only "value" gets in; a search for "Value" then goes on to
    // m_index and finds this class's property as well. as_const keeps the loop from detaching a
    // hash still shared with the base.
    for (const Property* property : std::as_const(m_index))
        m_exact.insert(property->key, property);
}

bool ClassDecl::isA(const QString& cls) const
{
    // Climbs from this class to the root and compares names exactly, case included. A Label
    // matches "Control" at the second step; a Timer has no base, so the loop ends and the answer
    // is false.
    for (const ClassDecl* c = this; c; c = c->m_base) {
        if (c->m_name == cls)
            return true;
    }
    return false;
}

const Property* ClassDecl::find(const QString& key) const
{
    if (const Property* property = m_exact.value(key, nullptr))
        return property;
    // Reached only when the spelling differs from the declared one or the key is unknown; the
    // latter gives null.
    return m_index.value(key.toLower(), nullptr);
}

TypeLookup ClassDecl::typeLookup() const
{
    // The lookup captures this, so it must not be used after the ClassDecl is gone. For an unknown
    // key it answers nullopt, as the reader then has no type to tell the width of the value.
    return [this](const QString& key) -> std::optional<ValueType> {
        const Property* property = find(key);
        if (!property)
            return std::nullopt;
        return property->type;
    };
}

const ClassDecl* classNamed(const QString& name)
{
    // Class names are matched with their case, unlike property keys: "label" gives null where
    // "Label" is found.
    auto it = classes().find(name);
    return it == classes().end() ? nullptr : it->second.get();
}

void apply(const ClassDecl& cls, Target& target, const QByteArray& blob)
{
    QString error;
    // The whole blob is decoded before the first setter runs, which is why an unreadable one
    // leaves the target untouched. An exception from a setter comes later and leaves the earlier
    // values in place.
    const std::optional<Entries> entries = decode(blob, cls.typeLookup(), &error);
    if (!entries)
        throw std::runtime_error(QStringLiteral("form of %1: %2").arg(cls.name(), error).toStdString());
    // find is used without a null check. That rests on decode refusing any key for which
    // typeLookup had no type.
    for (const Entry& entry : *entries)
        cls.find(entry.key)->set(target, entry.value);
}

void applyToWindow(platform::Window& window, const QByteArray& blob)
{
    Target target;
    target.window = &window;
    // Window is always in the table, so the result can be dereferenced. Only target.window is set,
    // which is enough because the class has no base and its setters ask for nothing else.
    apply(*classNamed(QStringLiteral("Window")), target, blob);
}

QByteArray declaredBlob(const ClassDecl& cls, const std::map<QString, Value>& values, const std::set<QString>& leftOut)
{
    // All given values are checked before anything is written, including those for properties that
    // are left out.
    for (const auto& [key, value] : values) {
        const Property* property = cls.find(key);
        // find ignores case, but the loop below looks values up by the declared key. Without the
        // second test, a value given as "left" would pass and then be missed, and the default
        // would be written in its place.
        if (!property || property->key != key)
            throw std::logic_error("form value of an undeclared property: " + key.toStdString());
        // A reader takes the type from the declaration, not from the value, so a value of another
        // type could not be read back properly.
        if (typeOf(value) != property->type)
            throw std::logic_error("form value of another type: " + key.toStdString());
    }
    QByteArray blob;
    // Runs over the declared properties, not the given values, so the order of the keys does not
    // depend on the map and a property without a value still gets its default.
    for (const Property* property : cls.properties()) {
        if (leftOut.contains(property->key))
            continue;
        const auto given = values.find(property->key);
        form::append(blob, property->key, given != values.end() ? given->second : property->formDefault);
    }
    return blob;
}

} // namespace form
