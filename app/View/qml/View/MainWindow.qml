// The main window: 460 by 800, fixed, titled with the application's caption,
// showing the main page.
import QtQuick
import QtQuick.Controls
import Ravlin.Translate

ApplicationWindow {
    id: window
    required property var page
    title: TranslateExtension.ProvideValue("ConditionPresetSettings")
    width: 460
    height: 800
    minimumWidth: 460
    maximumWidth: 460
    minimumHeight: 800
    maximumHeight: 800
    visible: false

    MainPage {
        anchors.fill: parent
        page: window.page
    }
}
