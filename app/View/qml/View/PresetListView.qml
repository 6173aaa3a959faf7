// The preset rows with their header; rows are reordered by dragging the handle.
import QtQuick
import QtQuick.Controls
import RavlinStyle
import Ravlin.Translate

ListView {
    id: list
    objectName: "PresetList"
    required property var page
    model: page.ViewModel.ConditionPresetLists
    currentIndex: -1
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    // Where a dragged row started, while it is dragged.
    property int dragFrom: -1

    header: Item {
        width: 420
        height: 35
        CheckBox {
            objectName: "SelectAllCheck"
            x: 20
            width: 34
            height: 35
            checked: list.page.ViewModel.IsAllCheck
            onToggled: list.page.ViewModel.IsAllCheck = checked
        }
        Label {
            x: 55 + 5
            width: 204
            height: 35
            verticalAlignment: Text.AlignVCenter
            text: TranslateExtension.ProvideValue("PresetName")
        }
        Label {
            x: 265 + 5
            width: 115
            height: 35
            verticalAlignment: Text.AlignVCenter
            text: TranslateExtension.ProvideValue("ConditionApplyType")
        }
    }

    delegate: PresetRow {
        page: list.page
        listView: list
    }

    moveDisplaced: Transition { NumberAnimation { properties: "y"; duration: 100 } }
}
