// The Ravlin process: start-up from the plug-in's command line, then the main
// window until OK quits.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <exception>
#include <string>
#include <vector>

#include "Common/LogOut.h"
#include "View/App.h"
#include "View/ColourLayerPages.h"
#include "View/MainPage.h"
#include "View/Pickers.h"
#include "View/QmlServices.h"

int main(int argc, char* argv[]) {
    std::set_terminate([] {
        Common::LogOut::Instance().LogError("Ravlin ended on an unhandled error.");
        std::abort();
    });
    // Taken before Qt removes the options it knows from argv.
    const std::vector<std::string> arguments(argv, argv + argc);
    // Without a hand-over file there is nothing to show; a process without a
    // window would only keep the plug-in's commands locked.
    if (!View::App::Start(arguments)) return 0;

    QGuiApplication app(argc, argv);
    View::ConfigureStyle();
    QQmlApplicationEngine engine;
    View::ConfigureEngine(engine);

    View::SubPages::Register(View::MainPage::EditPageName, QUrl("qrc:/View/EditPage.qml"));
    View::RegisterColourAndLayerSubPages();
    View::QmlWindowService windows(engine);
    View::QmlPopupService popups(engine, nullptr);
    popups.SetWindows(&windows);
    View::QuickMainWindow mainWindowSize;
    View::QmlPickerService pickers(engine, nullptr);
    View::ColorPickerService colourPicker(engine, nullptr);
    View::MainPage page(popups, windows, &mainWindowSize);
    page.SetPickers(&pickers);
    QQuickWindow* window = View::CreateMainWindow(engine, page);
    if (!window) {
        Common::LogOut::Instance().LogError("The main window could not be built.");
        return 1;
    }
    mainWindowSize.Attach(window);
    popups.SetWindow(window);
    pickers.SetWindow(window);
    colourPicker.SetWindow(window);
    QObject::connect(window, &QWindow::visibleChanged, &page, [&page](bool visible) {
        if (!visible) page.MainWindowDestroying();
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &page, [&page]() { page.OnDisappearing(); });
    window->show();
    page.OnAppearing();
    const int result = app.exec();
    delete window;
    return result;
}
