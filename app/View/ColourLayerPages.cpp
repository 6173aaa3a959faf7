// Registers the colour and layer windows with QML: their types, the factories
// their page files call and the page names the window service opens. No page
// logic here.
#include "View/ColourLayerPages.h"

#include <QQmlEngine>
#include <QUrl>

#include "View/DefaultColorSetPage.h"
#include "View/ImportDefaultPage.h"
#include "View/ImportLayerPage.h"
#include "View/LayerSettingPage.h"
#include "View/SelectColorPage.h"
#include "View/QmlServices.h"
#include "ViewModel/ColorRows.h"
#include "ViewModel/DefaultColorSetPageModel.h"
#include "ViewModel/LayerSettingViewModel.h"
#include "ViewModel/ObjectList.h"
#include "ViewModel/SelectionColorPageModel.h"

namespace View {

namespace {
// Registers T as a QML singleton. The engine calls the lambda when the singleton is first needed,
// once per engine, and owns the object it returns, so T needs a default constructor and must not
// be deleted elsewhere.
template <class T>
void singleton(const char* name) {
    qmlRegisterSingletonType<T>("Ravlin.View", 1, 0, name, [](QQmlEngine*, QJSEngine*) -> QObject* { return new T(); });
}
}  // namespace

// Must run before the engine loads a page that imports these modules, or the type names stay
// unknown to it. The types registered as uncreatable can be named in QML and have their properties
// used, but an attempt to instantiate one fails with the text "from C++". Their objects come from
// C++ code instead.
void RegisterColourAndLayerTypes() {
    qmlRegisterUncreatableType<ViewModel::ObjectList>("Ravlin.ViewModel", 1, 0, "ObjectList", "from C++");
    qmlRegisterUncreatableType<ViewModel::LayerList>("Ravlin.ViewModel", 1, 0, "LayerList", "from C++");
    qmlRegisterUncreatableType<ViewModel::LayerSettingViewModel>("Ravlin.ViewModel", 1, 0, "LayerSettingViewModel",
                                                                 "from C++");
    // The QML name carries the suffix "Code", which keeps the C++ class apart from the page
    // "LayerSettingPage" registered further down. The other page classes here follow the same
    // pattern.
    qmlRegisterUncreatableType<View::LayerSettingPage>("Ravlin.View", 1, 0, "LayerSettingPageCode", "from C++");
    qmlRegisterUncreatableType<View::ImportLayerPage>("Ravlin.View", 1, 0, "ImportLayerPageCode", "from C++");
    qmlRegisterUncreatableType<View::ImportLayerViewModel>("Ravlin.View", 1, 0, "ImportLayerViewModel", "from C++");
    // The singletons are the entry points a page file can reach by name without creating anything
    // itself.
    singleton<LayerSettingPageFactory>("LayerSettingPageFactory");
    singleton<ImportLayerPageFactory>("ImportLayerPageFactory");
    qmlRegisterUncreatableType<ViewModel::DefaultColorSetPageModel>("Ravlin.ViewModel", 1, 0,
                                                                    "DefaultColorSetPageModel", "from C++");
    qmlRegisterUncreatableType<ViewModel::DefaultColorSet>("Ravlin.ViewModel", 1, 0, "DefaultColorSet", "from C++");
    qmlRegisterUncreatableType<ViewModel::ColorInportList>("Ravlin.ViewModel", 1, 0, "ColorInportList", "from C++");
    qmlRegisterUncreatableType<View::DefaultColorSetPage>("Ravlin.View", 1, 0, "DefaultColorSetPageCode", "from C++");
    qmlRegisterUncreatableType<View::ImportDefaultPage>("Ravlin.View", 1, 0, "ImportDefaultPageCode", "from C++");
    qmlRegisterUncreatableType<View::ImportColorViewModel>("Ravlin.View", 1, 0, "ImportColorViewModel", "from C++");
    singleton<DefaultColorSetPageFactory>("DefaultColorSetPageFactory");
    singleton<ImportDefaultPageFactory>("ImportDefaultPageFactory");
    qmlRegisterUncreatableType<ViewModel::SelectionColorPageModel>("Ravlin.ViewModel", 1, 0, "SelectionColorPageModel",
                                                                   "from C++");
    qmlRegisterUncreatableType<View::SelectColorPage>("Ravlin.View", 1, 0, "SelectColorPageCode", "from C++");
    singleton<SelectColorPageFactory>("SelectColorPageFactory");
}

// Ties each page name to its QML file in the compiled-in resources. The names are plain strings
// shared with the code that opens the windows, so renaming one means changing both sides.
void RegisterColourAndLayerSubPages() {
    SubPages::Register("LayerSettingPage", QUrl("qrc:/View/LayerSettingPage.qml"));
    SubPages::Register("ImportLayerPage", QUrl("qrc:/View/ImportLayerPage.qml"));
    SubPages::Register("DefaultColorSetPage", QUrl("qrc:/View/DefaultColorSetPage.qml"));
    SubPages::Register("ImportDefaultPage", QUrl("qrc:/View/ImportDefaultPage.qml"));
    // This name has to equal ColorEditPopupView::SelectColorPageName, which the colour-pair popup
    // passes to OpenSizedWindow.
    SubPages::Register("SelectColorPage", QUrl("qrc:/View/SelectColorPage.qml"));
}

}  // namespace View
