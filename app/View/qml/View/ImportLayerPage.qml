// The layer import window: model name, favourite kind, tool or condition
// favourites, the preview of their layer names, Cancel and Load.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RavlinStyle
import Ravlin.Translate
import Ravlin.View

Page {
    id: importPage
    objectName: "ImportLayerPage"
    property var result: null
    property var page: null
    readonly property var vm: page ? page.ViewModel : null
    backgroundColor: PaletteResources.pageBackground

    function tr(key) { return TranslateExtension.ProvideValue(key) }
    Component.onCompleted: if (!page) page = ImportLayerPageFactory.Create(importPage, result)

    component PageButton: Button {
        backgroundColor: PaletteResources.lightBase
        textColor: PaletteResources.darkBase
        borderColor: PaletteResources.neutralColour
        borderWidth: 1
    }
    component Box: Rectangle {
        color: "transparent"
        border.color: "black"
        border.width: 1
    }

    ColumnLayout {
        x: 30; y: 30
        width: parent.width - 60
        spacing: 10
        RowLayout {
            Layout.preferredWidth: 400
            Label { text: importPage.tr("ModelName") }
            Label { objectName: "ModelNameLabel"; text: importPage.vm ? importPage.vm.ModelName : ""; Layout.fillWidth: true }
        }
        ColumnLayout {
            spacing: 4
            Label { text: importPage.tr("IL_One"); Layout.maximumWidth: 400; wrapMode: Text.Wrap }
            RowLayout {
                spacing: 40
                ColumnLayout {
                    Label { text: importPage.tr("FavoriteType") }
                    Box {
                        Layout.preferredWidth: 170
                        Layout.preferredHeight: 50
                        ColumnLayout {
                            x: 10; y: 2
                            RadioButton { text: importPage.tr("Layer"); checked: true; ButtonGroup.group: kindGroup }
                        }
                        ButtonGroup { id: kindGroup }
                    }
                }
                ColumnLayout {
                    Label { text: importPage.tr("SetConditions") }
                    Box {
                        Layout.preferredWidth: 170
                        Layout.preferredHeight: choices.implicitHeight + 4
                        ButtonGroup { id: conditionGroup }
                        ColumnLayout {
                            id: choices
                            x: 10; y: 2
                            spacing: 2
                            RadioButton {
                                objectName: "rbTool"
                                text: importPage.tr("Tool")
                                ButtonGroup.group: conditionGroup
                                checked: importPage.vm ? importPage.vm.IsFavoriteToolSelected : false
                                enabled: importPage.vm ? importPage.vm.EnableToolSelected : true
                                onCheckedChanged: if (importPage.vm) importPage.vm.IsFavoriteToolSelected = checked
                            }
                            RadioButton {
                                objectName: "rbCondition"
                                text: importPage.tr("OutputConditions")
                                ButtonGroup.group: conditionGroup
                                checked: importPage.vm ? importPage.vm.IsFavoriteConditionSelected : true
                                enabled: importPage.vm ? importPage.vm.EnableConditionSelected : true
                                onCheckedChanged: if (importPage.vm) importPage.vm.IsFavoriteConditionSelected = checked
                            }
                        }
                    }
                }
            }
        }
        ColumnLayout {
            spacing: 4
            Label { text: importPage.tr("IL_Preview") }
            Rectangle {
                Layout.preferredWidth: 380
                Layout.preferredHeight: 300
                color: PaletteResources.lightBase
                border.color: PaletteResources.darkBase
                ListView {
                    objectName: "PreviewList"
                    anchors.fill: parent
                    anchors.margins: 1
                    clip: true
                    model: importPage.vm ? importPage.vm.LayerLists : null
                    header: Rectangle {
                        width: 378; height: 24
                        color: PaletteResources.pageBackground
                        border.color: PaletteResources.darkBase
                        Label { x: 5; height: 24; verticalAlignment: Text.AlignVCenter; text: importPage.tr("LayerName") }
                    }
                    delegate: Label {
                        objectName: "PreviewRow"
                        required property var model
                        x: 5
                        height: 24
                        verticalAlignment: Text.AlignVCenter
                        text: model.row.LayerName
                    }
                }
            }
        }
        RowLayout {
            Layout.preferredWidth: 400
            PageButton {
                objectName: "btnCancel"
                text: importPage.tr("Cancel")
                Layout.preferredWidth: 100
                Layout.alignment: Qt.AlignHCenter
                onClicked: importPage.page.btnCancel_Clicked()
            }
            Item { Layout.fillWidth: true }
            PageButton {
                objectName: "btnRoad"
                text: importPage.tr("Road")
                Layout.preferredWidth: 100
                Layout.alignment: Qt.AlignHCenter
                onClicked: importPage.page.btnRoad_Clicked()
            }
        }
    }
}
