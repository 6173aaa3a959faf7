// A popup's answer button: 100 wide, white with a black caption and a thin border.
import QtQuick
import QtQuick.Controls
import RavlinStyle

Button {
    implicitWidth: 100
    backgroundColor: "white"
    textColor: "black"
    borderWidth: 1
    borderColor: PaletteResources.buttonBorderColour
}
