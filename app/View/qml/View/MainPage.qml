// The main page: the model name, the preset list with its header and ruling,
// the window buttons, and the overlay laid over everything while a sub-window
// is open.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RavlinStyle
import Ravlin.Translate

Page {
    id: mainPage
    objectName: "MainPage"
    required property var page
    readonly property var vm: page.ViewModel
    backgroundColor: PaletteResources.pageBackground

    component PageButton: Button {
        backgroundColor: PaletteResources.pageBackground
        borderWidth: 1
        borderColor: PaletteResources.fixedColour
        textColor: PaletteResources.fixedColour
    }

    Item {
        anchors.fill: parent

        ColumnLayout {
            id: contentGrid
            anchors.fill: parent
            anchors.margins: 10
            spacing: 0

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                Label {
                    id: loadErrorLabel
                    objectName: "LoadErrorLabel"
                    anchors.fill: parent
                    visible: mainPage.page.LoadErrorVisible
                    text: mainPage.vm.LoadFileErrMsg
                    wrapMode: Text.Wrap
                }

                ColumnLayout {
                    id: mainContentPanel
                    objectName: "MainContentPanel"
                    visible: mainPage.page.MainContentVisible
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    spacing: 10

                    GridLayout {
                        objectName: "ModelBlock"
                        Layout.preferredWidth: 400
                        Layout.maximumWidth: 400
                        Layout.fillWidth: false
                        Layout.alignment: Qt.AlignHCenter
                        columns: 3
                        rowSpacing: 4
                        columnSpacing: 6
                        Label {
                            text: TranslateExtension.ProvideValue("ModelName")
                            Layout.alignment: Qt.AlignVCenter
                        }
                        Label {
                            objectName: "ModelNameLabel"
                            text: mainPage.vm.ModelName
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignVCenter
                            elide: Text.ElideRight
                        }
                        PageButton {
                            objectName: "btnLayerSetting"
                            text: TranslateExtension.ProvideValue("LayerSetting")
                            Layout.preferredWidth: 150
                            onClicked: mainPage.page.btnLayerSetting_Clicked()
                        }
                        Item { Layout.columnSpan: 2 }
                        PageButton {
                            objectName: "btnDefoultColorSet"
                            text: TranslateExtension.ProvideValue("DefaultColorSet")
                            Layout.preferredWidth: 150
                            onClicked: mainPage.page.btnDefoultColorSet_Clicked()
                        }
                    }

                    ColumnLayout {
                        Layout.alignment: Qt.AlignHCenter
                        spacing: 4
                        RowLayout {
                            spacing: 6
                            PageButton {
                                objectName: "btnPlus"
                                text: "+"
                                Layout.preferredWidth: 30
                                onClicked: mainPage.page.btnPlus_Clicked()
                            }
                            PageButton {
                                objectName: "btnFileOperation"
                                text: "\u2261"
                                Layout.preferredWidth: 30
                                onClicked: mainPage.page.btnFileOperation_Clicked()
                            }
                        }

                        Rectangle {
                            objectName: "ListFrame"
                            Layout.preferredWidth: 422
                            Layout.preferredHeight: 602
                            color: "transparent"
                            border.color: PaletteResources.fixedColour
                            border.width: 1

                            Item {
                                x: 1; y: 1
                                width: 420
                                height: 600
                                clip: true

                                RulingGrid { anchors.fill: parent }

                                PresetListView {
                                    anchors.fill: parent
                                    page: mainPage.page
                                }
                            }
                        }
                    }
                }
            }

            PageButton {
                objectName: "btnOk"
                text: TranslateExtension.ProvideValue("OK")
                Layout.preferredWidth: 100
                Layout.alignment: Qt.AlignHCenter
                onClicked: mainPage.page.btnOk_Clicked()
            }
        }

        Rectangle {
            id: subWindowOverlay
            objectName: "SubWindowOverlay"
            anchors.fill: parent
            color: PaletteResources.fixedColour
            opacity: 0.1
            visible: mainPage.page.SubWindowOverlayVisible
            // Takes every pointer event while a sub-window is open.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                hoverEnabled: true
                preventStealing: true
                onWheel: (wheel) => wheel.accepted = true
            }
        }
    }
}
