// The editor's registration-mark tab: recognition, the mark mode with the mark
// layer's name, size adjustment and ID marks, the copy method, the first and
// following search positions, and the teaching options. Everything is a binding
// into the registration-mark tab model.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RavlinStyle
import Ravlin.Translate
import ExControl

ColumnLayout {
    id: tab
    objectName: "TomboTab"
    property var viewModel: null
    readonly property var m: viewModel ? viewModel.TomboTabModel : null
    readonly property int unitWidth: 40
    spacing: 0

    function tr(key) { return TranslateExtension.ProvideValue(key) }
    function setViewModel(vm) { viewModel = vm }
    function checkBoxParamChanged() { if (viewModel) viewModel.ChangeUI() }
    function flag(name, otherwise) { return m ? m[name] : otherwise }

    component BoxFrame: Rectangle {
        default property alias content: inner.data
        color: "transparent"
        // A hairline: a half-pixel stroke loses its right and bottom edges.
        border.color: "#505050"
        border.width: 1
        implicitWidth: inner.implicitWidth + 10
        implicitHeight: inner.implicitHeight + 10
        ColumnLayout { id: inner; x: 5; y: 5; width: parent.width - 10; spacing: 2 }
    }
    // One search picker: the offered positions of one search place type.
    component Picker: Row {
        id: picker
        property int type
        property var positions: []
        property string prefix  // "First" or "Second"
        spacing: 2
        ButtonGroup { id: group }
        Repeater {
            model: picker.positions
            TabIconRadio {
                required property string modelData
                objectName: picker.prefix + "Picker" + picker.type + "_" + modelData
                model: tab.m
                prop: picker.prefix + "TomboSearchType" + modelData
                ButtonGroup.group: group
                iconState.icon: "qrc:/images/tombo_search" + picker.type + "_" + modelData + ".png"
            }
        }
    }
    component SearchRow: RowLayout {
        id: searchRow
        property string prefix
        property alias caption: label.text
        property bool labelVisible: true
        spacing: 0
        Label {
            id: label
            Layout.preferredWidth: 100
            Layout.leftMargin: 10
            Layout.alignment: Qt.AlignVCenter
            visible: searchRow.labelVisible
        }
        Picker { prefix: searchRow.prefix; type: 0; positions: ["1", "2A", "2B", "3", "4"]; visible: tab.flag("VisibleTomboSearchType0", false) }
        Picker { prefix: searchRow.prefix; type: 1; positions: ["1", "2A", "4"]; visible: tab.flag("VisibleTomboSearchType1", false) }
        Picker { prefix: searchRow.prefix; type: 2; positions: ["1", "2A", "4"]; visible: tab.flag("VisibleTomboSearchType2", false) }
        Picker { prefix: searchRow.prefix; type: 3; positions: ["1", "2B", "4"]; visible: tab.flag("VisibleTomboSearchType3", false) }
        Picker { prefix: searchRow.prefix; type: 4; positions: ["1", "2A", "4"]; visible: tab.flag("VisibleTomboSearchType4", false) }
        Picker { prefix: searchRow.prefix; type: 5; positions: ["1", "2A", "3"]; visible: tab.flag("VisibleTomboSearchType5", false) }
    }

    TabSwitchRow {
        objectName: "RecognizeRow"
        model: tab.m; prop: "TomboRecognize"; reports: true
        text: tab.tr("TomboRecognize")
        visible: tab.flag("VisibleTomboRecognize", true)
        enabled: tab.flag("EnabledTomboRecognize", true)
        onReported: tab.checkBoxParamChanged()
    }

    Rectangle {
        Layout.margins: 10
        Layout.fillWidth: true
        implicitHeight: panel.implicitHeight + 10
        color: "transparent"
        border.color: "grey"
        border.width: 1
        ColumnLayout {
            id: panel
            x: 5; y: 5
            width: parent.width - 10
            spacing: 0
            ButtonGroup { id: markMode }
            TabRadio {
                model: tab.m; prop: "TomboNormal"
                text: tab.tr("TomboNormal")
                implicitHeight: 25
                ButtonGroup.group: markMode
                enabled: tab.flag("EnabledTomboNormal", true)
                visible: tab.flag("VisibleTomboNormal", true)
            }
            TabRadio {
                model: tab.m; prop: "TomboTeaching"; reports: true
                text: tab.tr("TomboTeaching")
                implicitHeight: 25
                ButtonGroup.group: markMode
                enabled: tab.flag("EnabledTomboTeaching", true)
                visible: tab.flag("VisibleTomboTeaching", true)
                onReported: tab.checkBoxParamChanged()
            }
            RowLayout {
                visible: tab.flag("VisibleTomboLayer", true)
                spacing: 0
                TabRadio {
                    model: tab.m; prop: "TomboLayer"; reports: true
                    text: tab.tr("TomboLayer")
                    implicitHeight: 25
                    ButtonGroup.group: markMode
                    enabled: tab.flag("EnabledTomboLayer", true)
                    onReported: tab.checkBoxParamChanged()
                }
                Label {
                    text: tab.tr("LayerName")
                    Layout.leftMargin: 30
                    Layout.alignment: Qt.AlignVCenter
                    enabled: tab.flag("EnabledTomboLayerName", true)
                }
                TextField {
                    id: layerName
                    objectName: "txtTomboLayerName"
                    Layout.leftMargin: 5
                    Layout.preferredWidth: 200
                    Layout.preferredHeight: 30
                    enabled: tab.flag("EnabledTomboLayerName", true)
                    onTextEdited: if (tab.m) tab.m.TomboLayerName = text
                    Binding { target: layerName; property: "text"; value: tab.m ? tab.m.TomboLayerName : "" }
                }
            }
            TabSwitchRow {
                Layout.topMargin: 10
                model: tab.m; prop: "TomboSizeAdjust"
                text: tab.tr("TomboSizeAdjust")
                enabled: tab.flag("EnabledTomboSizeAdjust", true)
                visible: tab.flag("VisibleTomboSizeAdjust", true)
            }
            TabSwitchRow {
                Layout.topMargin: 10
                model: tab.m; prop: "TomboIDMode"
                text: tab.tr("TomboIDMode")
                enabled: tab.flag("EnabledTomboIDMode", true)
                visible: tab.flag("VisibleTomboIDMode", true)
            }
            RowLayout {
                Layout.topMargin: 10
                spacing: 10
                ColumnLayout {
                    Layout.preferredWidth: 400
                    Layout.alignment: Qt.AlignTop
                    spacing: 10
                    BoxFrame {
                        objectName: "CopyMethodBox"
                        Layout.fillWidth: true
                        visible: tab.flag("VisibleCopyMethod", true)
                        Label { text: tab.tr("CopyMethod"); enabled: tab.flag("EnabledCopyMethod", true) }
                        RowLayout {
                            Layout.leftMargin: 10
                            spacing: 5
                            enabled: tab.flag("EnabledCopyMethod", true)
                            ButtonGroup { id: copyGroup; objectName: "CopyMethod" }
                            TabIconRadio {
                                objectName: "rbCopyMethodMulti"
                                model: tab.m; prop: "CopyMethodMulti"; reports: true
                                ButtonGroup.group: copyGroup
                                visible: tab.flag("VisibleCopyMethodMulti", true)
                                iconState.icon: "qrc:/images/tombo_copy_multi.png"
                                onReported: tab.checkBoxParamChanged()
                            }
                            TabIconRadio {
                                objectName: "rbCopyMethodHazai"
                                model: tab.m; prop: "CopyMethodHazai"; reports: true
                                ButtonGroup.group: copyGroup
                                visible: tab.flag("VisibleCopyMethodHazai", true)
                                iconState.icon: "qrc:/images/tombo_copy_hazai.png"
                                onReported: tab.checkBoxParamChanged()
                            }
                            TabIconRadio {
                                objectName: "rbCopyMethodFull"
                                model: tab.m; prop: "CopyMethodFull"
                                ButtonGroup.group: copyGroup
                                visible: tab.flag("VisibleCopyMethodFull", true)
                                iconState.icon: "qrc:/images/tombo_copy_full.png"
                            }
                        }
                    }
                    BoxFrame {
                        objectName: "SearchBox"
                        Layout.fillWidth: true
                        visible: tab.flag("VisibleTomboDetectionlocation", true)
                        Label { text: tab.tr("TomboDetectionlocation"); enabled: tab.flag("EnabledDetectionSection", true) }
                        SearchRow {
                            objectName: "FirstSearchRow"
                            prefix: "First"
                            caption: tab.tr("TomboDetectionlocation1")
                            labelVisible: tab.flag("VisibleTomboDetectionlocation1Label", true)
                            visible: tab.flag("VisibleTomboDetectionlocation1", true)
                            enabled: tab.flag("EnabledDetectionSection", true)
                        }
                        SearchRow {
                            objectName: "SecondSearchRow"
                            prefix: "Second"
                            caption: tab.tr("TomboDetectionlocation2")
                            visible: tab.flag("VisibleTomboDetectionlocation2", true)
                            enabled: tab.flag("EnabledDetectionSection2", true)
                        }
                    }
                }
                BoxFrame {
                    objectName: "TeachingBox"
                    Layout.alignment: Qt.AlignTop
                    visible: tab.flag("VisibleTeaching", true)
                    ColumnLayout {
                        spacing: 5
                        visible: tab.flag("VisibleTeaching", true)
                        Label { text: tab.tr("Teaching") }
                        TabSwitchRow {
                            Layout.leftMargin: 10
                            model: tab.m; prop: "IsTeachingAllFirst"
                            text: tab.tr("TomboTeachingPreBulk")
                            enabled: tab.flag("EnabledIsTeachingAllFirst", false)
                        }
                        RowLayout {
                            Layout.leftMargin: 10
                            spacing: 0
                            enabled: tab.flag("EnabledTeachingOffset", true)
                            Label { text: tab.tr("RegisterMarTeachingOffset"); Layout.alignment: Qt.AlignVCenter }
                            TabNumber {
                                Layout.leftMargin: 20
                                model: tab.m; prop: "TeachingOffset"
                                minimum: -20; maximum: 20
                            }
                            Label {
                                text: tab.viewModel ? tab.viewModel.Unit : ""
                                Layout.preferredWidth: tab.unitWidth
                                Layout.alignment: Qt.AlignVCenter
                                leftPadding: 4
                            }
                        }
                    }
                    RowLayout {
                        objectName: "CodePrintBlock"
                        Layout.leftMargin: 10
                        spacing: 10
                        visible: tab.flag("VisibleTomboDetectionlocation4", true)
                        enabled: tab.flag("EnabledCodePrintPos", true)
                        Label { text: tab.tr("TomboDetectionlocation"); Layout.alignment: Qt.AlignVCenter }
                        GridLayout {
                            columns: 3
                            rowSpacing: 0
                            columnSpacing: 0
                            TabSwitchRow { model: tab.m; prop: "CodePrintPosTL"; Layout.preferredWidth: 30 }
                            Item { Layout.preferredWidth: 80 }
                            TabSwitchRow { model: tab.m; prop: "CodePrintPosTR"; Layout.preferredWidth: 30 }
                            Item { implicitWidth: 30 }
                            Image {
                                objectName: "CodePrintPicture"
                                Layout.preferredWidth: 80
                                Layout.preferredHeight: 80
                                Layout.alignment: Qt.AlignCenter
                                source: enabled ? "qrc:/images/tombo_codeprint.png" : "qrc:/images/tombo_codeprint_disabled.png"
                            }
                            Item { implicitWidth: 30 }
                            TabSwitchRow { model: tab.m; prop: "CodePrintPosBL"; Layout.preferredWidth: 30 }
                            Item { implicitWidth: 80 }
                            // Always part of the code; shown, never changed here.
                            TabSwitchRow { model: tab.m; prop: "CodePrintPosBR"; enabled: false; Layout.preferredWidth: 30 }
                        }
                    }
                }
            }
        }
    }
}
