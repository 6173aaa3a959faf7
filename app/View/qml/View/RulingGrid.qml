// The column lines and header strip drawn behind the preset list.
import QtQuick
import RavlinStyle

Item {
    readonly property var columnWidths: [19, 1, 34, 1, 209, 1, 120, 1, 33]
    function columnX(i) {
        var x = 0
        for (var c = 0; c < i; ++c) x += columnWidths[c]
        return x
    }
    BoxView { x: 0; y: 0; width: parent.width; height: 30; color: PaletteResources.pageBackground }
    BoxView { x: 0; y: 30; width: parent.width; height: 1; color: PaletteResources.rulingLineColour }
    Repeater {
        model: [1, 3, 5, 7]
        BoxView {
            required property int modelData
            x: columnX(modelData)
            y: 0
            width: 1
            height: parent.height
            color: PaletteResources.rulingLineColour
        }
    }
}
