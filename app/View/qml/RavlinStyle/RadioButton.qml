import QtQuick
import QtQuick.Templates as T

T.RadioButton {
    id: control
    readonly property color textColour: enabled ? PaletteResources.pick(PaletteResources.darkBase, PaletteResources.lightBase)
                                                : PaletteResources.pick(PaletteResources.greySoft, PaletteResources.greyDark)
    implicitWidth: Math.max(10, implicitIndicatorWidth + spacing + implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(10, implicitIndicatorHeight + topPadding + bottomPadding, implicitContentHeight)
    padding: 2
    spacing: 6
    font.family: PaletteResources.primaryFont
    font.pixelSize: PaletteResources.fontSize

    indicator: RadioMark {
        x: control.leftPadding
        y: (control.height - height) / 2
        checked: control.checked
        colour: control.textColour
    }
    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        color: control.textColour
        verticalAlignment: Text.AlignVCenter
    }
}
