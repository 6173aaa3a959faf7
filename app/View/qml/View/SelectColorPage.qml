// The colour choice window: the ten palette entries, the editors of the user
// colour (C, M, Y, K or R, G, B, the spot-colour box and its name), Cancel and OK.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RavlinStyle
import Ravlin.Translate
import Ravlin.View
import ExControl

Page {
    id: choicePage
    objectName: "SelectColorPage"
    property var colorChoice: null
    property var page: null
    readonly property var vm: page ? page.ViewModel : null
    readonly property var custom: vm ? vm.CustomColorItem : null
    backgroundColor: PaletteResources.pageBackground

    function tr(key) { return TranslateExtension.ProvideValue(key) }
    Component.onCompleted: if (!page) page = SelectColorPageFactory.Create(choicePage, colorChoice)

    component PageButton: Button {
        backgroundColor: PaletteResources.pageBackground
        textColor: "black"
        borderColor: PaletteResources.neutralColour
        borderWidth: 1
    }
    // One component of the user colour, written straight into it.
    component ComponentEditor: NumericUpDownView {
        property string prop
        objectName: "num" + prop
        step: 1
        readonly property var item: choicePage.custom
        function load() { if (item && prop) value = item[prop] }
        onItemChanged: load()
        Component.onCompleted: load()
        onValueChanged: if (item && prop && item[prop] !== value) item[prop] = value
    }

    ColumnLayout {
        x: 30; y: 30
        width: parent.width - 60
        spacing: 20

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label { text: choicePage.tr("Color") }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: paletteList.contentHeight + 2
                color: "white"
                border.color: "black"
                ListView {
                    id: paletteList
                    objectName: "PaletteList"
                    x: 1; y: 1; width: parent.width - 2; height: contentHeight
                    interactive: false
                    model: choicePage.vm ? choicePage.vm.ColorItems : null
                    delegate: SelectColorRow {
                        required property var model
                        width: paletteList.width
                        entry: model.row
                        selected: choicePage.vm ? choicePage.vm.SelectionColorItem === entry : false
                        onChosen: choicePage.vm.SelectionColorItem = entry
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label { text: choicePage.tr("Color_Custom") }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: editors.implicitHeight + 20
                color: PaletteResources.pageBackground
                border.color: "black"
                ColumnLayout {
                    id: editors
                    x: 10; y: 10
                    spacing: 4
                    GridLayout {
                        objectName: "CmykGrid"
                        visible: choicePage.vm ? choicePage.vm.VisibleCMYK : false
                        columns: 2; columnSpacing: 0; rowSpacing: 4
                        Repeater {
                            model: ["C", "M", "Y", "K"]
                            Label { required property int index; required property string modelData
                                Layout.row: index; Layout.column: 0; Layout.preferredWidth: 30
                                text: choicePage.tr("Color_" + modelData) }
                        }
                        Repeater {
                            model: ["C", "M", "Y", "K"]
                            ComponentEditor { required property int index; required property string modelData
                                Layout.row: index; Layout.column: 1; Layout.preferredWidth: 120
                                prop: modelData; minimum: 0; maximum: 100 }
                        }
                    }
                    GridLayout {
                        objectName: "RgbGrid"
                        visible: choicePage.vm ? choicePage.vm.VisibleRGB : false
                        columns: 2; columnSpacing: 0; rowSpacing: 4
                        Repeater {
                            model: ["R", "G", "B"]
                            Label { required property int index; required property string modelData
                                Layout.row: index; Layout.column: 0; Layout.preferredWidth: 30
                                text: choicePage.tr("Color_" + modelData) }
                        }
                        Repeater {
                            model: ["R", "G", "B"]
                            ComponentEditor { required property int index; required property string modelData
                                Layout.row: index; Layout.column: 1; Layout.preferredWidth: 120
                                prop: modelData; minimum: 0; maximum: 255 }
                        }
                    }
                    RowLayout {
                        spacing: 13
                        CheckBox {
                            id: spotCheck
                            objectName: "chkSpotColor"
                            checked: choicePage.custom ? choicePage.custom.IsCustomColor : false
                            onToggled: choicePage.custom.IsCustomColor = checked
                        }
                        Label { text: choicePage.tr("Color_SetSpotColor") }
                    }
                    TextField {
                        objectName: "txtSpotName"
                        Layout.leftMargin: 40
                        Layout.preferredWidth: 200
                        horizontalAlignment: TextInput.AlignLeft
                        enabled: spotCheck.checked
                        color: "black"
                        background: Rectangle { color: "white"; border.width: 1; border.color: PaletteResources.buttonBorderColour }
                        text: choicePage.custom ? choicePage.custom.ColorName : ""
                        onTextEdited: choicePage.custom.ColorName = text
                    }
                }
            }
        }

        RowLayout {
            PageButton { objectName: "btnCancel"; text: choicePage.tr("Cancel"); Layout.preferredWidth: 100; onClicked: choicePage.page.btnCancel_Clicked() }
            Item { Layout.fillWidth: true }
            PageButton { objectName: "btnOK"; text: choicePage.tr("OK"); Layout.preferredWidth: 100; onClicked: choicePage.page.btnOK_Clicked() }
        }
    }
}
