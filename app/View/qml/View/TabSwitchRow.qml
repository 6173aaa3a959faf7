// A tab's switch: a check box bound both ways to one bool of a tab model, with
// its caption beside it. A reporting switch tells the tab after the model holds
// the new state, on every change, whoever made it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RavlinStyle

RowLayout {
    id: row
    property var model: null
    property string prop
    property alias text: caption.text
    property bool reports: false
    property int labelWidth: -1
    readonly property alias checkBox: box
    signal reported()
    spacing: 5

    CheckBox {
        id: box
        objectName: "chk" + row.prop
        Layout.alignment: Qt.AlignVCenter
        onCheckedChanged: {
            if (row.model && row.model[row.prop] !== checked) row.model[row.prop] = checked
            if (row.reports) row.reported()
        }
    }
    Binding { target: box; property: "checked"; value: row.model ? row.model[row.prop] : false }
    Label {
        id: caption
        Layout.alignment: Qt.AlignVCenter
        Layout.preferredWidth: row.labelWidth >= 0 ? row.labelWidth : implicitWidth
        elide: Text.ElideRight
    }
}
