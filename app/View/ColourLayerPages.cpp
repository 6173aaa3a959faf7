#include "View/ColourLayerPages.h"

#include <QQmlEngine>
#include <QUrl>

#include "View/ImportLayerPage.h"
#include "View/LayerSettingPage.h"
#include "View/QmlServices.h"
#include "ViewModel/ColorRows.h"
#include "ViewModel/LayerSettingViewModel.h"
#include "ViewModel/ObjectList.h"

namespace View {

namespace {
template <class T>
void singleton(const char* name) {
    qmlRegisterSingletonType<T>("Ravlin.View", 1, 0, name, [](QQmlEngine*, QJSEngine*) -> QObject* { return new T(); });
}
}  // namespace

void RegisterColourAndLayerTypes() {
    qmlRegisterUncreatableType<ViewModel::ObjectList>("Ravlin.ViewModel", 1, 0, "ObjectList", "from C++");
    qmlRegisterUncreatableType<ViewModel::LayerList>("Ravlin.ViewModel", 1, 0, "LayerList", "from C++");
    qmlRegisterUncreatableType<ViewModel::LayerSettingViewModel>("Ravlin.ViewModel", 1, 0, "LayerSettingViewModel",
                                                                 "from C++");
    qmlRegisterUncreatableType<View::LayerSettingPage>("Ravlin.View", 1, 0, "LayerSettingPageCode", "from C++");
    qmlRegisterUncreatableType<View::ImportLayerPage>("Ravlin.View", 1, 0, "ImportLayerPageCode", "from C++");
    qmlRegisterUncreatableType<View::ImportLayerViewModel>("Ravlin.View", 1, 0, "ImportLayerViewModel", "from C++");
    singleton<LayerSettingPageFactory>("LayerSettingPageFactory");
    singleton<ImportLayerPageFactory>("ImportLayerPageFactory");
}

void RegisterColourAndLayerSubPages() {
    SubPages::Register("LayerSettingPage", QUrl("qrc:/View/LayerSettingPage.qml"));
    SubPages::Register("ImportLayerPage", QUrl("qrc:/View/ImportLayerPage.qml"));
}

}  // namespace View
