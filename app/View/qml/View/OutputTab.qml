// The editor's output tab: sorting, head move, optimisation, plot edge mode,
// creasing-tool repeat in the left column; reverse direction, vacuum, sheet
// feed, automatic sheet cut, long-X division cut, start/end revision and micro
// joints in the right. Everything is a binding into the output tab model; eight
// switches ask the editor to recompute what is usable.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RavlinStyle
import Ravlin.Translate
import ExControl

RowLayout {
    id: tab
    objectName: "OutputTab"
    property var viewModel: null
    readonly property var m: viewModel ? viewModel.OutputTabModel : null
    readonly property string unit: viewModel ? viewModel.Unit : ""
    readonly property int unitWidth: 40
    spacing: 50

    function tr(key) { return TranslateExtension.ProvideValue(key) }
    function setViewModel(vm) { viewModel = vm }
    function checkBoxParamChanged() { if (viewModel) viewModel.ChangeUI() }
    function flag(name, otherwise) { return m ? m[name] : otherwise }

    component UnitLabel: Label {
        text: tab.unit
        Layout.preferredWidth: tab.unitWidth
        Layout.alignment: Qt.AlignVCenter
        leftPadding: 4
    }
    component Separator: Label {
        text: ":"
        Layout.alignment: Qt.AlignVCenter
        leftPadding: 4
        rightPadding: 4
    }
    component AxisCaption: Label {
        Layout.preferredWidth: 20
        horizontalAlignment: Text.AlignHCenter
        Layout.alignment: Qt.AlignVCenter
    }
    component FramedPicker: Rectangle {
        id: framed
        property string listProp
        property string prop
        property alias picker: box
        implicitWidth: 140
        implicitHeight: 29
        color: "transparent"
        border.color: "grey"
        border.width: 1
        ComboBox {
            id: box
            objectName: "cmb" + framed.prop
            anchors.fill: parent
            anchors.margins: 1
            leftPadding: 4
            font.pixelSize: 12
            model: tab.m ? tab.m[framed.listProp] : []
            onActivated: if (tab.m) tab.m[framed.prop] = currentText
            Binding {
                target: box
                property: "currentIndex"
                value: box.count > 0 && tab.m ? box.find(tab.m[framed.prop]) : -1
            }
        }
    }
    component Reporting: TabSwitchRow {
        model: tab.m
        reports: true
        onReported: tab.checkBoxParamChanged()
    }
    component Plain: TabSwitchRow { model: tab.m }

    ColumnLayout {
        spacing: 10
        Layout.alignment: Qt.AlignTop
        // 1 sort
        ColumnLayout {
            objectName: "SortGroup"
            spacing: 5
            visible: tab.flag("VisibleSort", true)
            Reporting { prop: "Sort"; text: tab.tr("OutputSort"); enabled: tab.flag("EnabledSort", true) }
            ColumnLayout {
                spacing: 0
                ButtonGroup { id: sortGroup; objectName: "Sort" }
                TabRadio {
                    Layout.leftMargin: 20
                    model: tab.m; prop: "SortAll"; text: tab.tr("OutputAll")
                    ButtonGroup.group: sortGroup
                    enabled: tab.flag("EnabledSortAll", true)
                }
                TabRadio {
                    Layout.leftMargin: 20
                    model: tab.m; prop: "SortEach"; text: tab.tr("OutputByColorOrLayer")
                    ButtonGroup.group: sortGroup
                    enabled: tab.flag("EnabledSortEach", true)
                }
                Reporting {
                    Layout.leftMargin: 20
                    prop: "SortChangeCutStart"; text: tab.tr("OutputSortChangeCutStart")
                    enabled: tab.flag("EnabledSortChangeCutStart", true)
                }
            }
        }
        // 2 head move
        ColumnLayout {
            objectName: "HeadMoveGroup"
            spacing: 0
            visible: tab.flag("VisibleHeadMove", true)
            Reporting { prop: "HeadMove"; text: tab.tr("OutputHeadMove"); enabled: tab.flag("EnabledHeadMove", true) }
            ColumnLayout {
                spacing: 2
                enabled: tab.flag("EnabledHeadMoveSetting", true)
                RowLayout {
                    Layout.leftMargin: 30
                    spacing: 0
                    AxisCaption { text: "W" }
                    FramedPicker { listProp: "HeadMoveWidthPointList"; prop: "HeadMoveWidthPoint" }
                    Separator {}
                    TabNumber { model: tab.m; prop: "HeadMoveWidthLen"; minimum: 0; maximum: 51000 }
                    UnitLabel {}
                }
                RowLayout {
                    Layout.leftMargin: 30
                    spacing: 0
                    AxisCaption { text: "H" }
                    FramedPicker { listProp: "HeadMoveHeightPointList"; prop: "HeadMoveHeightPoint" }
                    Separator {}
                    TabNumber { model: tab.m; prop: "HeadMoveHeightLen"; minimum: 0; maximum: 51000 }
                    UnitLabel {}
                }
                Plain {
                    Layout.leftMargin: 30
                    prop: "HeadMoveOriginUpdate"; text: tab.tr("OutputHeadMoveOriginUpdate")
                    visible: tab.flag("VisibleHeadMoveOriginUpdate", true)
                }
            }
        }
        // 3, 4 optimisation
        Plain {
            prop: "OptimizeStart"; text: tab.tr("OutputOptimizeStart")
            visible: tab.flag("VisibleOptimizeStart", true); enabled: tab.flag("EnabledOptimizeStart", true)
        }
        Plain {
            prop: "OptimizeCutDirect"; text: tab.tr("OutputOptimizeCutDirect")
            visible: tab.flag("VisibleOptimizeCutDirect", true); enabled: tab.flag("EnabledOptimizeCutDirect", true)
        }
        // 5 plot edge
        ColumnLayout {
            objectName: "PlotEdgeGroup"
            spacing: 2
            visible: tab.flag("VisiblePlotEdge", true)
            Reporting { prop: "PlotEdgeMode"; text: tab.tr("OutputPlotEdgeMode"); enabled: tab.flag("EnabledPlotEdgeMode", true) }
            ColumnLayout {
                spacing: 2
                enabled: tab.flag("EnabledPlotEdgeModeSetting", true)
                RowLayout {
                    Layout.leftMargin: 20
                    spacing: 0
                    Label { text: tab.tr("PlotEdgeCornerType"); Layout.alignment: Qt.AlignVCenter; rightPadding: 6 }
                    FramedPicker { implicitWidth: 180; listProp: "PlotEdgeCornerTypeList"; prop: "PlotEdgeCornerType" }
                }
                RowLayout {
                    spacing: 2
                    Label { text: tab.tr("DetectionMethod"); Layout.leftMargin: 20; rightPadding: 6 }
                    ButtonGroup { id: edgeGroup; objectName: "EdgeProcType" }
                    Repeater {
                        model: [["EdgeXYCorner", "xy"], ["EdgeXCorner", "x"], ["EdgeYCorner", "y"], ["EdgeCorner", "corner"]]
                        TabIconRadio {
                            required property var modelData
                            model: tab.m; prop: modelData[0]
                            objectName: "rb" + modelData[0]
                            ButtonGroup.group: edgeGroup
                            iconState.icon: "qrc:/images/output_edge_" + modelData[1] + ".png"
                            iconState.disabledIcon: "qrc:/images/output_edge_" + modelData[1] + "_disabled.png"
                        }
                    }
                }
            }
        }
        // 6 creasing tool
        Plain {
            prop: "RepeatCreasingTool"; text: tab.tr("OutputRepeatCreasingTool")
            visible: tab.flag("VisibleRepeatCreasingTool", true); enabled: tab.flag("EnabledRepeatCreasingTool", true)
        }
    }

    ColumnLayout {
        spacing: 10
        Layout.alignment: Qt.AlignTop
        Plain {
            prop: "ReverseDirect"; text: tab.tr("OutputReverseDirect")
            visible: tab.flag("VisibleReverseDirect", true); enabled: tab.flag("EnabledReverseDirect", true)
        }
        Plain {
            prop: "BeforeVacuumON"; text: tab.tr("OutputBeforeVacuumON")
            visible: tab.flag("VisibleBeforeVacuumON", true); enabled: tab.flag("EnabledBeforeVacuumON", true)
        }
        Plain {
            prop: "AfterVacuumOFF"; text: tab.tr("OutputAfterVacuumOFF")
            visible: tab.flag("VisibleAfterVacuumOFF", true); enabled: tab.flag("EnabledAfterVacuumOFF", true)
        }
        Plain {
            prop: "SheetFeed"; text: tab.tr("OutputSheetFeed")
            visible: tab.flag("VisibleSheetFeed", true); enabled: tab.flag("EnabledSheetFeed", true)
        }
        // 11 automatic sheet cut
        ColumnLayout {
            objectName: "AutoCutGroup"
            spacing: 2
            visible: tab.flag("VisibleAutoCut", true)
            Reporting { prop: "AutoCut"; text: tab.tr("OutputAutoCut"); enabled: tab.flag("EnabledAutoCut", true) }
            ColumnLayout {
                Layout.leftMargin: 20
                spacing: 2
                enabled: tab.flag("EnabledAutoCutSetting", true)
                RowLayout {
                    spacing: 0
                    Label { text: tab.tr("OutputMaxDataLen"); Layout.alignment: Qt.AlignVCenter }
                    Separator {}
                    TabNumber { model: tab.m; prop: "AutoCutSize"; minimum: 0; maximum: 51000 }
                    UnitLabel {}
                }
                Plain {
                    prop: "AutoCutDetailCut"; text: tab.tr("OutputAutoCutDetailCut")
                    visible: tab.flag("VisibleAutoCutDetailCut", true)
                }
            }
        }
        // 12 long-X division cut
        RowLayout {
            objectName: "LongCutGroup"
            spacing: 0
            visible: tab.flag("VisibleLongXDivitionCut", true)
            ColumnLayout {
                spacing: 2
                Reporting {
                    prop: "LongXDivisionCut"; text: tab.tr("OutputLongCut")
                    enabled: tab.flag("EnabledLongXDivisionCut", true)
                }
                ColumnLayout {
                    Layout.leftMargin: 20
                    spacing: 2
                    RowLayout {
                        spacing: 0
                        enabled: tab.flag("EnabledLongXDivisionCutSetting", true)
                        Label { text: tab.tr("OutputLongXDivDivisionLeng"); Layout.preferredWidth: 150; elide: Text.ElideRight }
                        TabNumber { model: tab.m; prop: "LongXDivDivisionLeng"; minimum: 100; maximum: 5000 }
                        UnitLabel {}
                    }
                    RowLayout {
                        spacing: 0
                        enabled: tab.flag("EnabledLongXDivisionCutSetting", true)
                        Label { text: tab.tr("OutputLongXDivCrossCutLeng"); Layout.preferredWidth: 150; elide: Text.ElideRight }
                        TabNumber { model: tab.m; prop: "LongXDivCrossCutLeng"; minimum: 0; maximum: 50 }
                        UnitLabel {}
                    }
                    Reporting {
                        spacing: 0
                        labelWidth: 200
                        prop: "LongXDivOriginRenewal"; text: tab.tr("OutputLongXDivOriginRenewal")
                        enabled: tab.flag("EnabledLongXDivisionCutSetting", true)
                    }
                    Label {
                        Layout.leftMargin: 20
                        text: tab.tr("OutputLongXDivWidthAdder")
                        enabled: tab.flag("EnabledLongXDivOriginRenewalSetting", true)
                    }
                    RowLayout {
                        spacing: 0
                        enabled: tab.flag("EnabledLongXDivOriginRenewalSetting", true)
                        Label { text: tab.tr("OutputMaxDataLen"); Layout.leftMargin: 20; Layout.preferredWidth: 120 }
                        Label { text: ":"; rightPadding: 5 }
                        TabNumber { model: tab.m; prop: "LongXDivWidthAdder"; minimum: 0; maximum: 51000 }
                        UnitLabel {}
                    }
                }
            }
            Image {
                objectName: "LongCutPicture"
                Layout.preferredWidth: 150
                Layout.preferredHeight: 150
                Layout.alignment: Qt.AlignVCenter
                source: tab.enabled ? "qrc:/images/output_longcut.png" : "qrc:/images/output_longcut_disabled.png"
            }
        }
        Plain {
            prop: "StartEndRevision"; text: tab.tr("OutputStartEndRevision")
            visible: tab.flag("VisibleStartEndRevision", true); enabled: tab.flag("EnabledStartEndRevision", true)
        }
        // 14 micro joints
        ColumnLayout {
            objectName: "MicroJointGroup"
            spacing: 2
            visible: tab.flag("VisibleMicroJoint", true)
            Reporting { prop: "MicroJoint"; text: tab.tr("OutputMicroJoint"); enabled: tab.flag("EnabledMicroJoint", true) }
            ColumnLayout {
                Layout.leftMargin: 20
                spacing: 2
                enabled: tab.flag("EnabledMicroJointSetting", true)
                RowLayout {
                    spacing: 0
                    Label { text: tab.tr("OutputJointNum"); Layout.preferredWidth: 100 }
                    TabNumber { model: tab.m; prop: "JointNum"; integral: true; decimalPlaces: 0; minimum: 1; maximum: 10 }
                    Label { text: ""; Layout.preferredWidth: tab.unitWidth }
                }
                RowLayout {
                    spacing: 0
                    Label { text: tab.tr("OutputJointLength"); Layout.preferredWidth: 100 }
                    TabNumber { model: tab.m; prop: "JointLength"; decimalPlaces: 1; minimum: 0.5; maximum: 500 }
                    UnitLabel {}
                }
                RowLayout {
                    spacing: 0
                    Label { text: tab.tr("OutputJointHeight"); Layout.preferredWidth: 100 }
                    TabNumber { model: tab.m; prop: "JointHight"; decimalPlaces: 1; minimum: 0.1; maximum: 10 }
                    UnitLabel {}
                }
                Plain { prop: "JointPause"; text: tab.tr("OutputJointPause") }
            }
        }
    }
}
