#include "conditions/ToolTags.h"

const ToolTags& FlatbedToolTags() {
    static const ToolTags kTags = {
        {"10", "<kMediaKTToolPenText>"},           {"20", "<kMediaKTWToolMarkerText>"},
        {"11", "<kMediaKTWToolSwivelText>"},       {"13", "<kMediaKTWToolTangentialText>"},
        {"34", "<kMediaKTWToolRecipro12Text>"},    {"14", "<kMediaKTWToolRecipro35Text>"},
        {"24", "<kMediaKTWToolRecipro60Text>"},    {"15", "<kMediaKTWToolRoller16T15Text>"},
        {"25", "<kMediaKTWToolRoller26T15Text>"},  {"35", "<kMediaKTWToolRoller60T15Text>"},
        {"16", "<kMediaKTWToolRouterText>"},       {"17", "<kMediaKTWToolVCut45Text>"},
        {"27", "<kMediaKTWToolVCutFreeText>"},     {"18", "<kMediaKTWToolCameraText>"},
        {"19", "<kMediaKTWToolPointerText>"},      {"271", "<kMediaKTWToolRoller16T30Text>"},
        {"281", "<kMediaKTWToolRoller26T30Text>"}, {"291", "<kMediaKTWToolRoller60T30Text>"},
        {"45", "<kMediaKTWToolRollerC6AT30Text>"}, {"-15", "<kMediaKTWToolRoller16ZText>"},
        {"-25", "<kMediaKTWToolRoller26ZText>"},   {"-35", "<kMediaKTWToolRoller60ZText>"},
        {"-45", "<kMediaKTWToolRollerC6AZText>"},
    };
    return kTags;
}

const ToolTags& PlotterToolTags() {
    static const ToolTags kTags = {
        {"10", "<kMediaKTToolPenText>"},         {"11", "<kMediaKTToolSwivelText>"},
        {"12", "<kMediaKTToolThetaCutterText>"}, {"13", "<kMediaKTToolRCutterText>"},
        {"14", "<kMediaKTToolRecCutterText>"},   {"15", "<kMediaKTToolRollerText>"},
        {"16", "<kMediaKTToolMillingText>"},     {"12", "<kMediaKTJToolThetaCutterText>"},
    };
    return kTags;
}
