// A tab's numeric field bound both ways to one property of a tab model: a
// number, a whole number (a typed fraction is rounded, as the field shows it)
// or a number text in the user's format.
import QtQuick
import ExControl

NumericUpDownView {
    id: field
    property var model: null
    property string prop
    property bool textual: false
    property bool integral: false
    objectName: "num" + prop
    decimalPlaces: 2
    onValueChanged: {
        if (!model) return
        if (textual) {
            if (model.TextToNumber(model[prop]) !== value) model[prop] = model.NumberToText(value)
        } else if (integral) {
            const v = Math.round(value)
            if (model[prop] !== v) model[prop] = v
        } else if (model[prop] !== value) {
            model[prop] = value
        }
    }
    Binding {
        target: field
        property: "value"
        value: !field.model ? 0 : field.textual ? field.model.TextToNumber(field.model[field.prop]) : field.model[field.prop]
    }
}
