// The editor's layout tab: offsets, magnifications with the ratio lock, copies
// and their spacing, the origin lock, the frame with its margins and marks, and
// the rotation and mirror buttons. Everything is a binding into the layout tab
// model; four switches ask the editor to recompute what is usable.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RavlinStyle
import Ravlin.Translate
import ExControl
import Ravlin.ExControl as Ex

RowLayout {
    id: tab
    objectName: "LayoutTab"
    property var viewModel: null
    readonly property var m: viewModel ? viewModel.LayoutTabModel : null
    readonly property string unit: viewModel ? viewModel.Unit : ""
    readonly property int trailingWidth: 40
    readonly property int iconSize: 70
    readonly property string widthCaption: "W"
    readonly property string heightCaption: "H"
    spacing: 0

    function tr(key) { return TranslateExtension.ProvideValue(key) }
    function setViewModel(vm) { viewModel = vm }
    function checkBoxParamChanged() { if (viewModel) viewModel.ChangeUI() }

    component Caption: Label {
        Layout.alignment: Qt.AlignVCenter
        leftPadding: 6
        rightPadding: 4
    }
    component Trailing: Label {
        Layout.preferredWidth: tab.trailingWidth
        Layout.alignment: Qt.AlignBottom
        bottomPadding: 4
        leftPadding: 4
    }
    component Band: Rectangle {
        Layout.fillWidth: true
        color: "#F2F2F2"
    }

    ColumnLayout {
        id: parameters
        spacing: 0
        Layout.alignment: Qt.AlignTop
        Layout.preferredWidth: 620

        // R1 offsets
        GridLayout {
            columns: 2
            Layout.topMargin: 10
            Layout.fillWidth: true
            Caption { text: tab.tr("LayoutOffset") }
            RowLayout {
                objectName: "OffsetGroup"
                spacing: 0
                Layout.alignment: Qt.AlignRight
                enabled: tab.m ? tab.m.EnabledOffset : true
                Caption { text: tab.widthCaption }
                TabNumber { model: tab.m; prop: "WidthOffset"; textual: true; minimum: -51000; maximum: 51000; step: 10 }
                Trailing { text: tab.unit }
                Caption { text: tab.heightCaption }
                TabNumber { model: tab.m; prop: "HeightOffset"; textual: true; minimum: -51000; maximum: 51000; step: 10 }
                Trailing { text: tab.unit }
            }
        }
        // R2 magnification
        GridLayout {
            columns: 2
            columnSpacing: 20
            Layout.fillWidth: true
            Caption { text: tab.tr("LayoutMagnification") }
            RowLayout {
                objectName: "MagnificationGroup"
                spacing: 0
                Layout.alignment: Qt.AlignRight
                enabled: tab.m ? tab.m.EnabledMagnification : true
                TabSwitchRow {
                    model: tab.m; prop: "UnLockRatioCheck"; reports: true
                    text: tab.tr("LayoutUnLockRatioCheck")
                    onReported: tab.checkBoxParamChanged()
                }
                Caption { text: tab.widthCaption }
                TabNumber { model: tab.m; prop: "WidthMagnification"; textual: true; minimum: 1; maximum: 32767 }
                Trailing { text: "%" }
                Caption { text: tab.heightCaption; enabled: tab.m ? tab.m.EnabledMagnificationY : true }
                TabNumber {
                    model: tab.m; prop: "HeightMagnification"; textual: true; minimum: 1; maximum: 32767
                    enabled: tab.m ? tab.m.EnabledMagnificationY : true
                }
                Trailing { text: "%" }
            }
        }
        // R3 copies
        GridLayout {
            columns: 2
            Layout.fillWidth: true
            Caption { text: tab.tr("LayoutCopy") }
            RowLayout {
                spacing: 0
                Layout.alignment: Qt.AlignRight
                Caption { text: tab.widthCaption; enabled: tab.m ? tab.m.EnabledCopyCountX : true }
                TabNumber {
                    model: tab.m; prop: "WidthCopyCount"; textual: true; decimalPlaces: 0; minimum: 1
                    maximum: tab.m ? tab.m.WidthCopyCountMaximum : 5100
                    enabled: tab.m ? tab.m.EnabledCopyCountX : true
                }
                Trailing { text: "" }
                Caption { text: tab.heightCaption; enabled: tab.m ? tab.m.EnabledCopyCountY : true }
                TabNumber {
                    model: tab.m; prop: "HeightCopyCount"; textual: true; decimalPlaces: 0; minimum: 1
                    maximum: tab.m ? tab.m.HeightCopyCountMaximum : 5100
                    enabled: tab.m ? tab.m.EnabledCopyCountY : true
                }
                Trailing { text: "" }
            }
        }
        // R4 copy spacing
        GridLayout {
            columns: 2
            Layout.fillWidth: true
            Caption { text: tab.tr("LayoutCopyInterval") }
            RowLayout {
                spacing: 0
                Layout.alignment: Qt.AlignRight
                enabled: tab.m ? tab.m.EnabledCopyMargin : true
                Caption { text: tab.widthCaption }
                TabNumber { model: tab.m; prop: "WidthCopyMargin"; textual: true; minimum: 0; maximum: 51000 }
                Trailing { text: tab.unit }
                Caption { text: tab.heightCaption }
                TabNumber { model: tab.m; prop: "HeightCopyMargin"; textual: true; minimum: 0; maximum: 51000 }
                Trailing { text: tab.unit }
            }
        }
        Band { implicitHeight: 20 }
        // R6 origin lock
        TabSwitchRow {
            model: tab.m; prop: "OriginLock"
            text: tab.tr("LayoutOriginLock")
            enabled: tab.m ? tab.m.EnabledOriginLock : true
        }
        Band { implicitHeight: 4 }
        // R8 frame
        GridLayout {
            objectName: "FrameRow"
            columns: 2
            Layout.fillWidth: true
            visible: tab.m ? tab.m.VisibleFrame : true
            TabSwitchRow {
                Layout.preferredWidth: 120
                model: tab.m; prop: "Frame"; reports: true
                text: tab.tr("LayoutFrame")
                enabled: tab.m ? tab.m.EnabledFrame : true
                onReported: tab.checkBoxParamChanged()
            }
            RowLayout {
                spacing: 0
                Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                enabled: tab.m ? tab.m.EnabledFrameMargin : true
                Caption { text: tab.widthCaption }
                TabNumber { model: tab.m; prop: "WidthFrameMargin"; textual: true; minimum: 0; maximum: 25500 }
                Trailing { text: tab.unit }
                Caption { text: tab.heightCaption }
                TabNumber { model: tab.m; prop: "HeightFrameMargin"; textual: true; minimum: 0; maximum: 25500 }
                Trailing { text: tab.unit }
            }
        }
        // R9 centre mark
        GridLayout {
            columns: 2
            Layout.fillWidth: true
            visible: tab.m ? tab.m.VisibleFrame : true
            TabSwitchRow {
                Layout.preferredWidth: 120
                model: tab.m; prop: "CenterMark"; reports: true
                text: tab.tr("LayoutCenterMark")
                enabled: tab.m ? tab.m.EnabledCenterMark : true
                onReported: tab.checkBoxParamChanged()
            }
            RowLayout {
                spacing: 0
                Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                enabled: tab.m ? tab.m.EnabledMarkSize : true
                Caption { text: tab.tr("Size") }
                TabNumber {
                    model: tab.m; prop: "MarkSize"; textual: true; minimum: 3
                    maximum: tab.m ? tab.m.MarkSizeMaximum : 30
                }
                Trailing { text: tab.unit }
            }
        }
        Band { implicitHeight: 5 }
        // R11 corner mark
        TabSwitchRow {
            model: tab.m; prop: "CornerMark"; reports: true
            text: tab.tr("LayoutCornerMark")
            visible: tab.m ? tab.m.VisibleFrame : true
            enabled: tab.m ? tab.m.EnabledCornerMark : true
            onReported: tab.checkBoxParamChanged()
        }
    }

    ColumnLayout {
        Layout.leftMargin: 20
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 10
        GridLayout {
            columns: 2
            columnSpacing: 30
            ColumnLayout {
                CyclingIconButton {
                    id: rotation
                    objectName: "btnRotation"
                    implicitWidth: tab.iconSize
                    implicitHeight: tab.iconSize
                    enabled: tab.m ? tab.m.EnabledRotation : true
                    iconPairs: [
                        Ex.IconPair { normal: "qrc:/images/layout_rotate0.png"; disabled: "qrc:/images/layout_rotate0_disabled.png" },
                        Ex.IconPair { normal: "qrc:/images/layout_rotate1.png"; disabled: "qrc:/images/layout_rotate1_disabled.png" },
                        Ex.IconPair { normal: "qrc:/images/layout_rotate2.png"; disabled: "qrc:/images/layout_rotate2_disabled.png" },
                        Ex.IconPair { normal: "qrc:/images/layout_rotate3.png"; disabled: "qrc:/images/layout_rotate3_disabled.png" }
                    ]
                    onCurrentIndexChanged: if (tab.m && tab.m.Rotation !== currentIndex) tab.m.Rotation = currentIndex
                    Binding { target: rotation; property: "currentIndex"; value: tab.m ? tab.m.Rotation : 0 }
                }
                Label { text: tab.tr("LayoutRotation"); Layout.alignment: Qt.AlignHCenter }
            }
            ColumnLayout {
                CyclingIconButton {
                    id: mirror
                    objectName: "btnMirror"
                    implicitWidth: tab.iconSize
                    implicitHeight: tab.iconSize
                    enabled: tab.m ? tab.m.EnabledMirror : true
                    iconPairs: [
                        Ex.IconPair { normal: "qrc:/images/layout_mirror0.png"; disabled: "qrc:/images/layout_mirror0_disabled.png" },
                        Ex.IconPair { normal: "qrc:/images/layout_mirror1.png"; disabled: "qrc:/images/layout_mirror1_disabled.png" }
                    ]
                    onCurrentIndexChanged: if (tab.m && tab.m.Mirror !== currentIndex) tab.m.Mirror = currentIndex
                    Binding { target: mirror; property: "currentIndex"; value: tab.m ? tab.m.Mirror : 0 }
                }
                Label { text: tab.tr("LayoutMirror"); Layout.alignment: Qt.AlignHCenter }
            }
        }
    }
}
