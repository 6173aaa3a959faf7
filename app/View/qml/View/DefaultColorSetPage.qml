// The default colour set window: the two imports, the CMYK and RGB tabs over
// the reorderable pair table with its add button, Cancel and OK, and the
// overlay while an import window is open.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RavlinStyle
import Ravlin.Translate
import Ravlin.View

Page {
    id: colourPage
    objectName: "DefaultColorSetPage"
    property var page: null
    readonly property var vm: page ? page.PageModel : null
    readonly property bool cmyk: page ? page.CurrentColorMode === 0 : true
    backgroundColor: PaletteResources.pageBackground

    function tr(key) { return TranslateExtension.ProvideValue(key) }
    Component.onCompleted: {
        if (!page) page = DefaultColorSetPageFactory.Create(colourPage)
        if (page) Qt.callLater(page.OnAppearing)
    }

    component PageButton: Button {
        backgroundColor: PaletteResources.pageBackground
        textColor: PaletteResources.darkBase
        borderColor: PaletteResources.darkBase
        borderWidth: 1
    }
    component Tab: Rectangle {
        property alias text: caption.text
        property bool checked: false
        signal chosen()
        width: 80; height: 28
        color: checked ? PaletteResources.pageBackground : "#E2E2E2"
        Label { id: caption; anchors.centerIn: parent }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: parent.checked ? PaletteResources.pageBackground : "black" }
        MouseArea { anchors.fill: parent; onClicked: parent.chosen() }
    }
    component PairList: ListView {
        id: list
        property var rows
        property int dragFrom: -1
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: rows
        header: Item {
            width: 391; height: 21
            Label { x: 30; width: 29; height: 20; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; text: colourPage.tr("Color_Paint") }
            Label { x: 60; width: 29; height: 20; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; text: colourPage.tr("Color_Line") }
            Label { x: 90 + 5; height: 20; verticalAlignment: Text.AlignVCenter; text: colourPage.tr("Color") }
        }
        delegate: DefaultColorRow { pageView: colourPage; listView: list }
    }

    ColumnLayout {
        x: 10; y: 10
        width: parent.width - 20
        spacing: 10
        Label { text: colourPage.tr("Color_Automatically"); Layout.maximumWidth: 440; wrapMode: Text.Wrap }
        Column {
            spacing: 1
            PageButton {
                objectName: "btnFromDesgine"; width: 200
                text: colourPage.tr("Color_LoadDesignData")
                enabled: colourPage.page ? colourPage.page.FromDesignEnabled : false
                onClicked: colourPage.page.btnFromDesgine_Clicked()
            }
            PageButton {
                objectName: "btnFromFavorite"; width: 200
                text: colourPage.tr("Color_LoadFavorites")
                enabled: colourPage.page ? colourPage.page.FromFavoriteEnabled : false
                onClicked: colourPage.page.btnFromFavorite_Clicked()
            }
        }
        Column {
            spacing: 0
            Rectangle {
                z: 1
                width: tabs.width + 2; height: 29
                color: "black"
                Row {
                    id: tabs
                    x: 1; y: 1
                    spacing: 1
                    Tab { objectName: "rbtCmyk"; text: colourPage.tr("Color_CMYK"); checked: colourPage.cmyk; onChosen: colourPage.page.rbtCmyk_CheckedChanged() }
                    Tab { objectName: "rbtRgb"; text: colourPage.tr("Color_RGB"); checked: !colourPage.cmyk; onChosen: colourPage.page.rbtRgb_CheckedChanged() }
                }
            }
            Rectangle {
                width: 440; height: 370
                y: -1
                color: PaletteResources.pageBackground
                border.color: "black"
                Column {
                    x: 10; y: 10
                    spacing: 4
                    Row {
                        x: 360
                        PageButton { objectName: "btnPlus"; width: 30; text: "+"; onClicked: colourPage.page.btnPlus_Clicked() }
                        PageButton { objectName: "btnMenu"; width: 30; text: "\u2261"; visible: false }
                    }
                    Rectangle {
                        width: 392; height: 322
                        color: PaletteResources.lightBase
                        border.color: "black"
                        Item {
                            x: 1; y: 1; width: 390; height: 320
                            BoxView { width: parent.width; height: 20; color: PaletteResources.pageBackground }
                            BoxView { y: 20; width: parent.width; height: 1; color: PaletteResources.rulingLineColour }
                            Repeater {
                                model: [29, 59, 89, 360]
                                BoxView { required property int modelData; x: modelData; width: 1; height: 320; color: PaletteResources.rulingLineColour }
                            }
                            PairList { objectName: "RgbList"; rows: colourPage.vm ? colourPage.vm.DefaultColorListRGB : null; visible: !colourPage.cmyk }
                            PairList { objectName: "CmykList"; rows: colourPage.vm ? colourPage.vm.DefaultColorListCMYK : null; visible: colourPage.cmyk }
                        }
                    }
                }
            }
        }
        Row {
            Layout.alignment: Qt.AlignRight
            spacing: 10
            PageButton { objectName: "btnCancel"; width: 100; text: colourPage.tr("Cancel"); onClicked: colourPage.page.btnCancel_Clicked() }
            PageButton { objectName: "btnOk"; width: 100; text: colourPage.tr("OK"); onClicked: colourPage.page.btnOk_Clicked() }
        }
    }

    Rectangle {
        objectName: "OverlayBox"
        anchors.fill: parent
        color: "black"
        opacity: 0.1
        visible: colourPage.page ? colourPage.page.OverlayVisible : false
        MouseArea { anchors.fill: parent; hoverEnabled: true }
    }
}
