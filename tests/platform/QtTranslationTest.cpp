// Qt's translations of its own texts on a shown window: a language's
// translation comes in, and goes again for English, without a repaint of the
// window's widgets and without turning the application to right-to-left.
#include "PaintedWidgets.h"
#include "TestSupport.h"

#include "platform/text/QtTranslation.h"
#include "platform/windows/Control.h"
#include "platform/windows/StandardControls.h"
#include "platform/windows/Window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStyleHints>
#include <QWidget>

using testsupport::waitUntil;
using testsupport::waitUntilIdle;

TEST(QtTranslation, ALanguageComesInAndGoesWithoutARepaintAndLeftToRight)
{
    platform::Window window;
    window.setBounds(0, 0, 300, 200);
    platform::TextField field("field");
    field.setBounds(10, 10, 200, 24);
    field.setText(QStringLiteral("Zodada"));
    platform::Label label("label");
    label.setBounds(10, 50, 200, 24);
    label.setText(QStringLiteral("Points"));
    window.addControl(&field);
    window.addControl(&label);
    // The field's caret stands still: its blink repaints the field every
    // half second whatever the language, which a slow run would count.
    QStyleHints* hints = QGuiApplication::styleHints();
    const int flashTime = hints->cursorFlashTime();
    hints->setCursorFlashTime(0);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.peer()->isVisible(); }));
    waitUntilIdle();

    struct Case {
        const char* locale;
        QStringList files;     // none: Qt's own English
        const char* undo;      // Qt's text of a text field's Undo
        const char* cancel;    // Qt's caption of a dialog's Cancel button
        const char* reload;    // the items of a web page's context menu
        const char* selectAll;
    };
    const Case cases[] = {
        {"de", {"qtbase_de.qm", "qtwebengine_de.qm"}, "&Rückgängig", "Abbrechen", "Neu laden", "Alles auswählen"},
        // Argentina's Spanish is Qt's Spanish. Qt's older catalogues keep
        // texts where Qt no longer asks for them, some in other words: the
        // web engine's Spanish one, Qt's Slovak one, and Qt's catalogues of
        // all its texts for Swedish and Slovenian.
        {"es_AR", {"qtbase_es.qm", "qtwebengine_es.qm"}, "&Deshacer", "Cancelar", "Recargar", "Seleccionar todo"},
        {"es_MX", {"qtbase_es.qm", "qtwebengine_es.qm"}, "&Deshacer", "Cancelar", "Recargar", "Seleccionar todo"},
        {"sk", {"qtbase_sk.qm"}, "&Späť", "Zrušiť", "Reload", "Select all"},
        {"sv", {"qt_sv.qm"}, "&Ångra", "Avbryt", "Reload", "Select all"},
        {"sl", {"qt_sl.qm"}, "&Razveljavi", "Prekliči", "Reload", "Select all"},
        // A right-to-left language's translation would turn the application.
        {"fa", {"qtbase_fa.qm"}, "&بازگردانی", "انصراف", "Reload", "Select all"},
        {"he", {"qtbase_he.qm"}, "&בטל", "ביטול", "Reload", "Select all"},
        {"en", {}, "&Undo", "Cancel", "Reload", "Select all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        testsupport::PaintedWidgets watch;
        QStringList files;
        for (const QString& file : platform::useQtTranslation(QString::fromLatin1(c.locale)))
            files << QFileInfo(file).fileName();
        waitUntilIdle();
        EXPECT_EQ(files, c.files);
        EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), QString::fromUtf8(c.undo));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel));
        EXPECT_EQ(QCoreApplication::translate("RenderViewContextMenuQt", "Reload"), QString::fromUtf8(c.reload));
        EXPECT_EQ(QCoreApplication::translate("RenderViewContextMenuQt", "Select all"), QString::fromUtf8(c.selectAll));
        EXPECT_TRUE(watch.painted.isEmpty()) << watch.painted.size() << " widgets repainted";
        EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        EXPECT_EQ(field.peer()->layoutDirection(), Qt::LeftToRight);
    }
    hints->setCursorFlashTime(flashTime);
}
