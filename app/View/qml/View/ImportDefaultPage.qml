// The colour import window: the artwork caption or the favourites choice, the
// pair table with its select-all box, Cancel and Add.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RavlinStyle
import Ravlin.Translate
import Ravlin.View
import Ravlin.ExControl as Ex

Page {
    id: importPage
    objectName: "ImportDefaultPage"
    property var result: null
    property int startMode: 0
    property int colorMode: 0
    property var page: null
    readonly property var vm: page ? page.ViewModel : null
    backgroundColor: PaletteResources.pageBackground

    function tr(key) { return TranslateExtension.ProvideValue(key) }
    Component.onCompleted: if (!page) page = ImportDefaultPageFactory.Create(importPage, result, startMode)

    component PageButton: Button {
        backgroundColor: PaletteResources.lightBase
        textColor: "black"
        borderColor: PaletteResources.neutralColour
        borderWidth: 1
    }
    component Box: Rectangle { color: "transparent"; border.color: "black"; border.width: 1 }

    ColumnLayout {
        x: 10; y: 10
        width: parent.width - 20
        spacing: 6
        Label {
            objectName: "ArtworkCaption"
            text: importPage.tr("Color_SelectAddColor")
            visible: importPage.page ? !importPage.page.FavoritesMode : true
        }
        ColumnLayout {
            objectName: "FavoritesChoice"
            visible: importPage.page ? importPage.page.FavoritesMode : false
            spacing: 6
            RowLayout {
                spacing: 40
                ColumnLayout {
                    Label { text: importPage.tr("FavoriteType") }
                    Box {
                        Layout.preferredWidth: 170; Layout.preferredHeight: 50
                        RadioButton { x: 10; y: 2; text: importPage.tr("Color"); checked: true }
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
                            x: 10; y: 2; spacing: 2
                            RadioButton {
                                objectName: "rbTool"
                                text: importPage.tr("Tool")
                                ButtonGroup.group: conditionGroup
                                checked: importPage.vm ? importPage.vm.IsFavoriteToolSelected : false
                                enabled: importPage.vm ? importPage.vm.EnableToolSelected : true
                                onToggled: importPage.vm.IsFavoriteToolSelected = checked
                            }
                            RadioButton {
                                objectName: "rbCondition"
                                text: importPage.tr("OutputConditions")
                                ButtonGroup.group: conditionGroup
                                checked: importPage.vm ? !importPage.vm.IsFavoriteToolSelected : true
                                enabled: importPage.vm ? importPage.vm.EnableConditionSelected : true
                                onToggled: importPage.vm.IsFavoriteToolSelected = !checked
                            }
                        }
                    }
                }
            }
            Label { text: importPage.tr("DC_Add") }
        }
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 382; Layout.preferredHeight: 252
            color: PaletteResources.lightBase
            border.color: "black"
            Item {
                x: 1; y: 1; width: 380; height: 250
                clip: true
                BoxView { width: parent.width; height: 30; color: PaletteResources.pageBackground }
                BoxView { y: 30; width: parent.width; height: 1; color: PaletteResources.rulingLineColour }
                Repeater {
                    model: [34, 64, 94]
                    BoxView { required property int modelData; x: modelData; width: 1; height: 250; color: PaletteResources.rulingLineColour }
                }
                ListView {
                    objectName: "ImportList"
                    anchors.fill: parent
                    boundsBehavior: Flickable.StopAtBounds
                    model: importPage.vm ? importPage.vm.DesignDataList : null
                    header: Item {
                        width: 380; height: 31
                        CheckBox {
                            objectName: "chkAll"
                            width: 34; height: 30
                            visible: importPage.vm ? importPage.vm.ListCheckVisible : true
                            checked: importPage.vm ? importPage.vm.IsAllCheck : false
                            onToggled: importPage.vm.IsAllCheck = checked
                        }
                        Label { x: 35; width: 29; height: 30; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; text: importPage.tr("Color_Paint") }
                        Label { x: 65; width: 29; height: 30; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; text: importPage.tr("Color_Line") }
                        Label { x: 95 + 5; height: 30; verticalAlignment: Text.AlignVCenter; text: importPage.tr("Color") }
                    }
                    delegate: Item {
                        id: importRow
                        objectName: "ImportRow"
                        required property var model
                        readonly property var item: model.row
                        width: 385; height: 30
                        CheckBox {
                            objectName: "RowCheck"
                            width: 34; height: 30
                            visible: importPage.vm ? importPage.vm.ListCheckVisible : true
                            checked: importRow.item.IsSelect
                            onToggled: importRow.item.IsSelect = checked
                        }
                        Ex.SlashCellView { x: 37; y: 5; width: 24; height: 20; cellColor: importRow.item.Paint ? importRow.item.Paint.Swatch : undefined }
                        Ex.SlashCellView { x: 67; y: 5; width: 24; height: 20; cellColor: importRow.item.Line ? importRow.item.Line.Swatch : undefined }
                        Label { x: 100; width: 280; height: 30; verticalAlignment: Text.AlignVCenter; elide: Text.ElideRight; text: importRow.item.ColorName }
                    }
                }
            }
        }
        RowLayout {
            Layout.topMargin: 10
            PageButton { objectName: "btnCancel"; text: importPage.tr("Cancel"); Layout.preferredWidth: 100; onClicked: importPage.page.btnCancel_Clicked() }
            Item { Layout.fillWidth: true }
            PageButton { objectName: "btnAdd"; text: importPage.tr("Add"); Layout.preferredWidth: 100; onClicked: importPage.page.btnAdd_Clicked() }
        }
    }
}
