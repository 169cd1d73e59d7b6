#pragma once

// A real application object in a temporary data home, with a secret store in
// memory, dialogs answered by the test, and opened addresses and message
// boxes recorded. For test targets that link the application.
#include "TestSupport.h"

#include "app/App.h"
#include "app/TAK_Debug.h"
#include "mainwindow/Window7.h"
#include "platform/Dialogs.h"
#include "platform/SecretStore.h"
#include "platform/UrlOpener.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstdlib>
#include <memory>
#include <vector>

namespace testsupport {

class HeadlessAppFixture : public ::testing::Test {
protected:
    explicit HeadlessAppFixture(platform::DialogButton answer)
        : dialogAnswer(answer)
    {
    }

    void SetUp() override
    {
        ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
        platform::setSecretStore(std::make_unique<platform::MemorySecretStore>());
        platform::setDialogResponder([this](const platform::MessageDialog& dialog) {
            dialogs.push_back(dialog);
            return dialogAnswer;
        });
        platform::setUrlOpenerObserver([this](const QString& address) { openedUrls << address; });
        platform::setMessageBoxObserver([this](const QString& text) { messageBoxes << text; });
        app = std::make_unique<App>(argc, argv);
        platform::setQuitRequestHandler([] { App::instance().requestQuit(); });
    }

    void TearDown() override
    {
        Window7::destroyInstance();
        TAK_Debug::destroyInstance();
        app.reset();
        platform::setDialogResponder(nullptr);
        platform::setUrlOpenerObserver(nullptr);
        platform::setMessageBoxObserver(nullptr);
        platform::setSecretStore(nullptr);
    }

    TempFolder home;
    int argc = 1;
    char name[16] = "verevu-test";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<App> app;
    std::vector<platform::MessageDialog> dialogs;
    platform::DialogButton dialogAnswer;
    QStringList openedUrls;
    QStringList messageBoxes;
};

} // namespace testsupport
