// A radio button drawn as a picture through the style's IconRadioTemplate.
// Set its pictures through iconState: iconState.Icon and iconState.DisabledIcon.
import QtQuick
import RavlinStyle
import Ravlin.ExControl as Ex

IconRadioTemplate {
    id: control
    property alias iconState: state
    implicitWidth: 35
    implicitHeight: 35
    iconSource: state.Icon

    Ex.IconRadioButtonState {
        id: state
        Enabled: control.enabled
    }
}
