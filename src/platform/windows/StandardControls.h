#pragma once

#include "platform/windows/Control.h"

#include <QString>

#include <functional>

namespace platform {

// A one-line text label.
class Label : public Control {
public:
    using Control::Control;
    const QString& text() const { return m_text; }
    void setText(const QString& text);
    void setTextSize(int pixels);
    void setBold(bool bold);
    // 0 left, 1 centre, 2 right.
    int alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    // A multi-line label wraps its text at word breaks.
    bool multiline() const { return m_multiline; }
    void setMultiline(bool on);

protected:
    QWidget* createPeer(QWidget* parentPeer) override;
    void syncPeer() override;

private:
    QString m_text;
    int m_textSize { 0 };
    bool m_bold { false };
    int m_alignment { 0 };
    bool m_multiline { false };
};

// A single-line text field; a masked one shows bullets instead of its text.
class TextField : public Control {
public:
    using Control::Control;
    // Raised events: the control's open, and every change of the text,
    // typed or set by code.
    std::function<void()> open;
    std::function<void()> textChange;

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    bool masked() const { return m_masked; }
    void setMasked(bool masked);
    void setCueText(const QString& cue);
    void setTextSize(int pixels);

    void Event_Open() override;

protected:
    QWidget* createPeer(QWidget* parentPeer) override;
    void syncPeer() override;

private:
    QString m_text;
    QString m_cueText;
    bool m_masked { false };
    int m_textSize { 0 };
};

// A multi-line, scrolling text area.
class TextArea : public Control {
public:
    using Control::Control;
    QString text() const;
    void setText(const QString& text);
    void setTextSize(int pixels);
    // Scrolls so that the line is the first visible one (past the end: the last).
    void setFirstVisibleLine(int line);

protected:
    QWidget* createPeer(QWidget* parentPeer) override;
    void syncPeer() override;

private:
    mutable QString m_text;
    int m_textSize { 0 };
};

// A check box; "action" follows every change of its value.
class CheckBox : public Control {
public:
    using Control::Control;
    std::function<void()> action;

    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption);
    bool value() const { return m_value; }
    void setValue(bool value);

protected:
    QWidget* createPeer(QWidget* parentPeer) override;
    void syncPeer() override;

private:
    QString m_caption;
    bool m_value { false };
};

// A plain push button; "action" follows every click.
class PushButton : public Control {
public:
    using Control::Control;
    std::function<void()> action;

    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption);
    void setAcceptsFocus(bool accepts);
    // Clicks the button as the user would.
    void push();

protected:
    QWidget* createPeer(QWidget* parentPeer) override;
    void syncPeer() override;

private:
    QString m_caption;
    bool m_acceptsFocus { true };
};

} // namespace platform
