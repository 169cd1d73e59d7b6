// Qt's translations of its own texts on a shown window: a language's
// translation comes in, and goes again for English, without a repaint of the
// window's widgets and without turning the application to right-to-left.
#include "PaintedWidgets.h"
#include "TestSupport.h"

#include "platform/Control.h"
#include "platform/QtTranslation.h"
#include "platform/StandardControls.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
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
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.peer()->isVisible(); }));
    waitUntilIdle();

    struct Case {
        const char* locale;
        const char* file; // empty: none, Qt's own English
        const char* undo; // Qt's text of a text field's Undo
    };
    const Case cases[] = {
        {"de", "qtbase_de.qm", "&Rückgängig"},
        // Argentina's Spanish is Qt's Spanish.
        {"es_AR", "qtbase_es.qm", "&Deshacer"},
        {"es_MX", "qtbase_es.qm", "&Deshacer"},
        // A right-to-left language's translation would turn the application.
        {"fa", "qtbase_fa.qm", "&بازگردانی"},
        {"sv", "", "&Undo"},
        {"he", "qtbase_he.qm", "&בטל"},
        {"en", "", "&Undo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        testsupport::PaintedWidgets watch;
        const QString file = platform::useQtTranslation(QString::fromLatin1(c.locale));
        waitUntilIdle();
        EXPECT_EQ(QFileInfo(file).fileName(), QString::fromUtf8(c.file));
        EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), QString::fromUtf8(c.undo));
        EXPECT_TRUE(watch.painted.isEmpty()) << watch.painted.size() << " widgets repainted";
        EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        EXPECT_EQ(field.peer()->layoutDirection(), Qt::LeftToRight);
    }
}
