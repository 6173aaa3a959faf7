// The preset editor: favourites switch and table, the cut-settings switch, the
// layout, registration-mark and output sections, Cancel and OK. The page's code
// is made from the record the main page hands over, or handed in by tests.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RavlinStyle
import Ravlin.Translate
import Ravlin.View

Page {
    id: editPage
    objectName: "EditPage"
    property var editInfo: null
    property var page: null
    readonly property var vm: page ? page.ViewModel : null
    // The favourites columns the view-model shows; the rows follow them too.
    readonly property bool colorColumns: vm ? vm.VisibleColorColumns : false
    readonly property bool layerColumn: vm ? vm.VisibleLayerColumn : false
    readonly property bool toolColumn: vm ? vm.VisibleToolColumn : false
    readonly property bool conditionColumn: vm ? vm.VisibleConditionColumn : false
    backgroundColor: PaletteResources.pageBackground

    function tr(key) { return TranslateExtension.ProvideValue(key) }
    function reorder(from, to) {
        if (vm.FavoritesSettingsLists.Move(from, to)) vm.OnReorderCompleted()
    }

    Component.onCompleted: {
        if (!page && editInfo) page = EditPageFactory.Create(editInfo, editPage)
        if (!page) return
        Qt.callLater(page.OnAppearing)
    }

    component PageButton: Button {
        backgroundColor: PaletteResources.pageBackground
        borderWidth: 1
        borderColor: PaletteResources.fixedColour
        textColor: PaletteResources.fixedColour
    }
    component HeaderCell: Rectangle {
        objectName: "HeaderCell"
        property alias text: caption.text
        property bool centred: false
        height: 30
        color: "transparent"
        border.color: "black"
        border.width: 1
        Label {
            id: caption
            anchors.fill: parent
            leftPadding: parent.centred ? 0 : 5
            horizontalAlignment: parent.centred ? Text.AlignHCenter : Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }
    component Section: Rectangle {
        id: section
        property string caption
        property string name
        property bool expanded: false
        default property alias content: holder.data
        Layout.preferredWidth: 950
        Layout.topMargin: 10
        implicitHeight: column.implicitHeight + 10
        color: "transparent"
        border.color: "black"
        border.width: 1
        ColumnLayout {
            id: column
            x: 5; y: 5
            width: parent.width - 10
            spacing: 0
            Item {
                objectName: section.name
                enabled: editPage.vm ? editPage.vm.CutConditionSettings : false
                Layout.fillWidth: true
                implicitHeight: 28
                RowLayout {
                    anchors.fill: parent
                    Label { text: section.caption; Layout.alignment: Qt.AlignVCenter }
                    Label {
                        objectName: section.name + "Glyph"
                        text: section.expanded ? "\u25B2" : "\u25BC"
                        Layout.alignment: Qt.AlignVCenter
                    }
                    Item { Layout.fillWidth: true }
                }
                MouseArea { anchors.fill: parent; onClicked: section.expanded = !section.expanded }
            }
            Item {
                id: holder
                objectName: section.name + "Content"
                visible: section.expanded
                enabled: editPage.vm ? editPage.vm.CutConditionSettings : false
                Layout.fillWidth: true
                Layout.topMargin: 4
                Layout.bottomMargin: 6
                implicitHeight: childrenRect.height
            }
        }
    }

    GridLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        columns: 1
        rowSpacing: 0

        ScrollView {
            id: scroll
            objectName: "EditScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            rightPadding: 15
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                width: scroll.availableWidth
                spacing: 6

                RowLayout {
                    CheckBox {
                        id: chkFavoriteSettings
                        objectName: "chkFavoriteSettings"
                        checked: editPage.vm ? editPage.vm.FavoriteSettings : false
                        enabled: editPage.vm ? editPage.vm.EnabledFavorite : false
                        onToggled: { editPage.vm.FavoriteSettings = checked; editPage.page.CheckBoxParamChanged() }
                    }
                    Label {
                        objectName: "FavoriteSettingsLabel"
                        text: editPage.vm ? editPage.vm.StrFavoriteSettings : ""
                        Layout.alignment: Qt.AlignVCenter
                    }
                }

                RowLayout {
                    objectName: "FavoriteOptionsRow"
                    spacing: 30
                    enabled: editPage.vm ? editPage.vm.FavoriteSettings : false
                    ColumnLayout {
                        objectName: "SetConditionsColumn"
                        visible: editPage.vm ? editPage.vm.VisibleSetConditions : true
                        spacing: 2
                        Label { text: editPage.tr("SetConditions") }
                        Rectangle {
                            Layout.preferredWidth: 200
                            implicitHeight: radios.implicitHeight + 4
                            color: "transparent"
                            border.color: "black"
                            border.width: 1
                            ColumnLayout {
                                id: radios
                                x: 12; y: 2
                                spacing: 2
                                ButtonGroup { id: conditionGroup }
                                RadioButton {
                                    id: rbTool
                                    objectName: "rbTool"
                                    text: editPage.tr("Tool")
                                    ButtonGroup.group: conditionGroup
                                    visible: editPage.vm ? editPage.vm.VisibleToolSpecification : true
                                    checked: editPage.vm ? editPage.vm.FavoriteConditionSelectTool : false
                                    onCheckedChanged: if (editPage.vm) editPage.vm.FavoriteConditionSelectTool = checked
                                }
                                RadioButton {
                                    id: rbOutputConditions
                                    objectName: "rbOutputConditions"
                                    text: editPage.tr("OutputConditions")
                                    ButtonGroup.group: conditionGroup
                                    visible: editPage.vm ? editPage.vm.VisibleConditionNameSpecification : true
                                    checked: editPage.vm ? editPage.vm.FavoriteConditionSelectCondition : false
                                    onCheckedChanged: if (editPage.vm) editPage.vm.FavoriteConditionSelectCondition = checked
                                }
                                RadioButton {
                                    id: rbSetConditionsNot
                                    objectName: "rbSetConditionsNot"
                                    text: editPage.tr("SetConditionsNot")
                                    ButtonGroup.group: conditionGroup
                                    checked: editPage.vm ? editPage.vm.FavoriteConditionSelectNot : false
                                    onCheckedChanged: if (editPage.vm) editPage.vm.FavoriteConditionSelectNot = checked
                                }
                            }
                        }
                    }
                    // 300 to the right of the condition column; exactly one of the two shows.
                    Item {
                        implicitWidth: 450
                        implicitHeight: 30
                        Layout.alignment: Qt.AlignTop
                        PageButton {
                            objectName: "btnLayerListSettings"
                            text: editPage.tr("LayerListSettings")
                            visible: editPage.vm ? !editPage.vm.ColorPreset : true
                            x: 300; width: 150; height: 30
                            onClicked: editPage.page.btnLayerListSettings_Clicked()
                        }
                        PageButton {
                            objectName: "btnAddColor"
                            text: editPage.tr("AddColor")
                            visible: editPage.vm ? editPage.vm.ColorPreset : false
                            x: 300; width: 150; height: 30
                            onClicked: editPage.page.btnAddColor_Clicked()
                        }
                    }
                }

                Rectangle {
                    objectName: "FavoritesFrame"
                    Layout.preferredWidth: 950
                    Layout.topMargin: 10
                    implicitHeight: Math.max(200, favourites.contentHeight) + 2
                    enabled: editPage.vm ? editPage.vm.FavoriteSettings : false
                    color: PaletteResources.lightBase
                    border.color: "black"
                    border.width: 1
                    ListView {
                        id: favourites
                        objectName: "FavoritesList"
                        x: 1; y: 1
                        width: parent.width - 2
                        height: parent.height - 2
                        interactive: false
                        enabled: editPage.vm ? editPage.vm.EnabledFavorite : false
                        model: editPage.vm ? editPage.vm.FavoritesSettingsLists : null
                        header: Row {
                            objectName: "FavoritesHeader"
                            HeaderCell { width: 20 }
                            HeaderCell { width: 50; text: editPage.tr("OutputOrder") }
                            HeaderCell { width: 50; text: editPage.tr("Output"); centred: true }
                            HeaderCell { width: 30; text: editPage.tr("Color_Paint"); centred: true; visible: editPage.colorColumns }
                            HeaderCell { width: 30; text: editPage.tr("Color_Line"); centred: true; visible: editPage.colorColumns }
                            HeaderCell { width: 240; text: editPage.tr("LayerName"); visible: editPage.layerColumn }
                            HeaderCell { width: 300; text: editPage.tr("Color"); visible: editPage.colorColumns }
                            HeaderCell { width: 270; text: editPage.tr("Tool"); visible: editPage.toolColumn }
                            HeaderCell { width: 270; text: editPage.tr("OutputConditions"); visible: editPage.conditionColumn }
                        }
                        delegate: FavoriteRow {
                            pageView: editPage
                            listView: favourites
                        }
                    }
                }

                RowLayout {
                    CheckBox {
                        objectName: "chkCutConditionSettings"
                        checked: editPage.vm ? editPage.vm.CutConditionSettings : false
                        onToggled: { editPage.vm.CutConditionSettings = checked; editPage.page.CheckBoxParamChanged() }
                    }
                    Label { text: editPage.tr("CutConditionSettings"); Layout.alignment: Qt.AlignVCenter }
                }

                Section {
                    name: "expLayout"; caption: editPage.tr("LayoutSettings"); Layout.topMargin: 0
                    LayoutTab { viewModel: editPage.vm }
                }
                Section {
                    name: "expTombo"; caption: editPage.tr("TomboSettings")
                    visible: editPage.vm ? editPage.vm.VisibleTomboTab : true
                    TomboTab { viewModel: editPage.vm; width: parent ? parent.width : implicitWidth }
                }
                Section {
                    name: "expOutput"; caption: editPage.tr("OutputSettings")
                    OutputTab { viewModel: editPage.vm }
                }
                Item { Layout.fillHeight: true }
            }
        }

        RowLayout {
            Layout.margins: 10
            spacing: 10
            Layout.alignment: Qt.AlignHCenter
            PageButton {
                objectName: "btnCancel"
                text: editPage.tr("Cancel")
                Layout.preferredWidth: 100
                enabled: editPage.vm ? editPage.vm.EnabledCancelBtn : false
                onClicked: editPage.page.btnCancel_Clicked()
            }
            PageButton {
                objectName: "btnOK"
                text: editPage.tr("OK")
                Layout.preferredWidth: 100
                enabled: editPage.vm ? editPage.vm.EnabledOKBtn : false
                onClicked: editPage.page.btnOK_Clicked()
            }
        }
    }

    Rectangle {
        objectName: "overlay"
        x: 0; y: 0
        width: parent.width
        height: scroll.height + 10
        color: "black"
        opacity: 0.1
        visible: editPage.page ? editPage.page.OverlayVisible : false
        MouseArea { anchors.fill: parent }
    }
}
