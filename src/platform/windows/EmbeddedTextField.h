#pragma once

#include "platform/graphics/Color.h"
#include "platform/windows/Control.h"

#include <QString>

#include <functional>

namespace platform {

// A single-line text field meant to sit inside a custom-drawn control (the
// search field's entry): border and colours are settable, and it reports
// every change of its text, typed or set by code, and every change of its
// selection or insertion point.
class EmbeddedTextField : public Control {
public:
    using Control::Control;

    // Raised events.
    std::function<void()> textChange;
    std::function<void()> selChange;

    const QString& text() const { return m_text; }
    // A new text raises textChange (setting the same text changes nothing).
    void setText(const QString& text);
    void setCueText(const QString& cue);

    bool border() const { return m_border; }
    void setBorder(bool on);
    // Pixel size; 0: the application font's size.
    int textSize() const { return m_textSize; }
    void setTextSize(int pixels);
    const Color& textColor() const { return m_textColor; }
    void setTextColor(const Color& color);
    const Color& backColor() const { return m_backColor; }
    void setBackColor(const Color& color);
    // Keyboard settings kept for the form; the platform draws no focus ring
    // around a field without a border.
    bool useFocusRing = false;
    bool tabStop = true;

    // The selection: start and length in characters (length 0: the
    // insertion point). Setting it from code raises selChange on a change.
    int selStart() const { return m_selStart; }
    int selLength() const { return m_selLength; }
    void setSelection(int start, int length);

protected:
    QWidget* createPeer(QWidget* parentPeer) override;
    void syncPeer() override;

private:
    void applyLook();
    void peerSelectionChanged();

    QString m_text;
    QString m_cueText;
    bool m_border { true };
    int m_textSize { 0 };
    Color m_textColor { 0, 0, 0 };
    Color m_backColor { 255, 255, 255 };
    int m_selStart { 0 };
    int m_selLength { 0 };
    bool m_syncing { false };
};

} // namespace platform
