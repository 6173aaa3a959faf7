// The application's colour palette and the named colours the pages share.
// Styles take light/dark pairs through pick(); the application runs light.
pragma Singleton
import QtQuick

QtObject {
    property bool dark: false
    function pick(light, darkValue) { return dark ? darkValue : light }

    readonly property color violet: "#512BD4"
    readonly property color violetLight: "#AC99EA"
    readonly property color charcoal: "#242424"
    readonly property color violetPale: "#DFD8F7"
    readonly property color violetMid: "#9880E5"
    readonly property color violetDeep: "#2B0B98"
    readonly property color lightBase: "white"
    readonly property color darkBase: "black"
    readonly property color berry: "#D600AA"
    readonly property color violetNight: "#190649"
    readonly property color soot: "#1F1F1F"
    readonly property color greyPale: "#E1E1E1"
    readonly property color greyLight: "#C8C8C8"
    readonly property color greySoft: "#ACACAC"
    readonly property color greyMid: "#919191"
    readonly property color greyDim: "#6E6E6E"
    readonly property color greyDark: "#404040"
    readonly property color greyDeep: "#212121"
    readonly property color greyDeepest: "#141414"

    // Solid brushes of the palette.
    readonly property color violetBrush: violet
    readonly property color violetPaleBrush: violetPale
    readonly property color violetDeepBrush: violetDeep
    readonly property color lightBaseBrush: lightBase
    readonly property color darkBaseBrush: darkBase
    readonly property color greyPaleBrush: greyPale
    readonly property color greyLightBrush: greyLight
    readonly property color greySoftBrush: greySoft
    readonly property color greyMidBrush: greyMid
    readonly property color greyDimBrush: greyDim
    readonly property color greyDarkBrush: greyDark
    readonly property color greyDeepBrush: greyDeep
    readonly property color greyDeepestBrush: greyDeepest

    // Named colours used across pages.
    readonly property color neutralColour: "gray"
    readonly property color fixedColour: "black"          // button text and borders, frames, the overlay
    readonly property color rulingLineColour: "lightgray"
    readonly property color rowMenuBackground: "white"
    readonly property color buttonBorderColour: "gray"    // dialog buttons
    readonly property color alertColour: "red"            // refusals, the slash of an empty swatch
    readonly property color pageBackground: "#F2F2F2"

    readonly property string primaryFont: "DejaVu Sans"
    readonly property int fontSize: 12
}
