import QtQuick
import QtQuick.Templates as T

T.ApplicationWindow {
    color: PaletteResources.pick(PaletteResources.lightBase, PaletteResources.soot)
}
