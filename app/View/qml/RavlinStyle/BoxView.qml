import QtQuick

Rectangle {
    color: PaletteResources.pick(PaletteResources.greyDeepest, PaletteResources.greyLight)
}
