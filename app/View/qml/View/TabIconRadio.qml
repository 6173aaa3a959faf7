// A tab's picture radio button, bound both ways to one bool of a tab model.
import QtQuick
import ExControl

IconRadioButton {
    id: radio
    property var model: null
    property string prop
    property bool reports: false
    signal reported()
    // The group clears the old choice before the new one stores itself: report
    // once both are in the model.
    function report() { reported() }
    onCheckedChanged: {
        if (model && model[prop] !== checked) model[prop] = checked
        if (reports) Qt.callLater(report)
    }
    Binding { target: radio; property: "checked"; value: radio.model ? radio.model[radio.prop] : false }
}
