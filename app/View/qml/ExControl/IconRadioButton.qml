// A radio button drawn as a picture through the style's IconRadioTemplate.
// Set its pictures through iconState: iconState.icon and iconState.disabledIcon.
import QtQuick
import RavlinStyle
import Ravlin.ExControl as Ex

IconRadioTemplate {
    id: control
    property alias iconState: state
    implicitWidth: 35
    implicitHeight: 35
    iconSource: state.icon

    Ex.IconRadioButtonState {
        id: state
        enabled: control.enabled
    }
}
