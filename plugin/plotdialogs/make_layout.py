#!/usr/bin/env python3
"""Writes PlotDialogLayout.cpp, the plot dialog's layout tables, from the
item places below. Run once after a change; the C++ file is committed."""
T = dict(PUSH='kADMTextPushButtonType', STATIC='kADMTextStaticType', CHECK='kADMTextCheckBoxType',
         RADIO='kADMTextRadioButtonType', PIC='kADMPictureStaticType', PICBTN='kADMPicturePushButtonType',
         PICRADIO='kADMPictureRadioButtonType', USER='kADMUserType', FRAME='kADMFrameType', SPIN='kADMSpinEditType',
         POPUP='kADMPopupListType', EDITPOPUP='kADMTextEditPopupType', LIST='kADMListBoxType', SCROLL='kADMScrollbarType')
items = {}
def it(i, x, y, w, h, kind, anchor=0, tag='', value=0, fit=0):
    assert i not in items, i
    items[i] = (i, x, y, w, h, kind, anchor, tag, value, fit)

R = 2  # the right-hand panel moves with the right edge
# top bar
it(2, 8, 6, 44, 44, 'PIC', 0, '', 367)
it(3, 56, 34, 90, 16, 'STATIC', 0, '', 0)
it(4, 150, 18, 230, 22, 'POPUP', 0)
it(5, 386, 18, 80, 22, 'PUSH', 0, '<kPresetApplyText>', 1, 1)
it(208, 476, 22, 170, 16, 'STATIC', 0, '', 0)
it(209, 650, 8, 40, 40, 'PIC', 0, '', 0)
for (btn, lab, x, tag) in ((8, 9, 704, '<kInitialText>'), (10, 11, 776, '<kSheetSizeText>'),
                           (12, 13, 856, '<kPlotText>'), (14, 15, 930, '<kEndText>')):
    it(btn, x, 6, 40, 32, 'PICBTN', R)
    it(lab, x - 14, 38, 68, 17, 'STATIC', R, tag, 1, 1)
it(7, 818, 6, 16, 16, 'PIC', R, '', 129)
it(6, 898, 6, 16, 16, 'PIC', R, '', 129)
# tool column and art area
for k, (i, tip) in enumerate(((191, ''), (192, ''), (193, ''), (194, ''))):
    it(i, 18, 79 + 30 * k, 30, 26, 'PICRADIO', 0)
it(210, 18, 440, 30, 28, 'PICBTN', 3)
it(204, 61, 56, 512, 22, 'USER', 5)
it(205, 60, 78, 514, 431, 'FRAME', 4)
it(206, 0, 55, 994, 1, 'FRAME', 5)
it(207, 580, 56, 1, 474, 'FRAME', 8)
it(198, 61, 493, 498, 14, 'SCROLL', 6)
it(199, 559, 79, 14, 400, 'SCROLL', 8)
for k, i in enumerate((200, 201, 202)):
    it(i, 61 + 24 * k, 512, 20, 20, 'PIC', 3, '', 0)
it(203, 136, 512, 100, 20, 'EDITPOPUP', 3)
it(211, 242, 512, 20, 20, 'PIC', 3, '', 461)
it(212, 266, 512, 20, 20, 'PIC', 3, '', 462)
# size panel: label, width icon, width field, height icon, height field
rows = [(16, 17, 18, 19, 20, '<kSheetText>', 66), (22, 23, 24, 25, 26, '<kOriginText>', 88),
        (27, 28, 29, 30, 31, '<kObjectSizeText>', 114), (32, 33, 34, 35, 36, '<kScaleText>', 136),
        (40, 41, 42, 43, 44, '<kCountText>', 162), (45, 46, 47, 48, 49, '<kMarginText>', 184),
        (51, 52, 53, 54, 55, '<kFrameCheckBox>', 210)]
for (lab, i1, f1, i2, f2, tag, y) in rows:
    it(lab, 588, y + 2, 104, 16, 'CHECK' if lab == 51 else 'STATIC', R, tag, 0, 0)
    it(i1, 694, y + 2, 16, 16, 'PIC', R, '', 145)
    it(f1, 712, y, 104, 20, 'SPIN', R)
    it(i2, 822, y + 2, 16, 16, 'PIC', R, '', 146)
    it(f2, 840, y, 104, 20, 'SPIN', R)
it(37, 948, 138, 14, 8, 'PIC', R, '', 133)
it(38, 948, 148, 14, 8, 'PIC', R, '', 133)
it(57, 694, 238, 16, 16, 'PIC', R, '', 145)
it(58, 712, 238, 104, 16, 'STATIC', R, '', 2)
it(59, 822, 238, 16, 16, 'PIC', R, '', 146)
it(60, 840, 238, 104, 16, 'STATIC', R, '', 2)
it(61, 584, 60, 406, 198, 'FRAME', R)
it(21, 588, 110, 398, 1, 'FRAME', R)
it(39, 588, 158, 398, 1, 'FRAME', R)
it(50, 588, 206, 398, 1, 'FRAME', R)
it(56, 588, 233, 398, 1, 'FRAME', R)
it(62, 946, 114, 1, 44, 'FRAME', R)
it(63, 584, 258, 406, 1, 'FRAME', R)
it(64, 584, 436, 406, 1, 'FRAME', R)
# option tab and its pages
it(177, 588, 262, 398, 22, 'USER', R)
it(178, 588, 284, 398, 150, 'FRAME', R)
it(179, 832, 290, 1, 114, 'FRAME', R)
it(180, 592, 408, 390, 1, 'FRAME', R)
it(65, 598, 292, 32, 32, 'PICBTN', R)
it(66, 588, 325, 52, 17, 'STATIC', R, '<kTurnText>', 1, 1)
for k in range(9):
    it(67 + k, 648 + 22 * (k % 3), 292 + 22 * (k // 3), 20, 20, 'PICBTN', R)
it(76, 640, 359, 80, 17, 'STATIC', R, '<kMoveText>', 1, 1)
it(77, 732, 292, 32, 32, 'PICBTN', R)
it(78, 718, 325, 56, 17, 'STATIC', R, '<kFitText>', 1, 1)
it(79, 788, 292, 32, 32, 'PICBTN', R)
# The two labels under the fit and original-layout buttons end before the page's column line.
it(80, 774, 325, 57, 28, 'STATIC', R, '<kOriginalLayoutText>', 1, 1)
for k, (i, tag) in enumerate(((81, '<kMirrorCheckBox>'), (82, '<kChainCheckBox>'), (83, '<kOriginLockCheckBox>'),
                              (85, '<kCenterMarkCheckBox>'), (86, '<kCornerMarkCheckBox>'))):
    it(i, 840, 290 + 19 * k, 142, 18, 'CHECK', R, tag, 0, 0)
it(84, 862, 386, 16, 16, 'PIC', R, '', 129)
it(87, 882, 384, 100, 20, 'SPIN', R)
it(88, 598, 414, 60, 16, 'STATIC', R, '<kUnitText>', 0, 0)
it(89, 660, 410, 110, 22, 'POPUP', R)
# tiling page
it(90, 598, 292, 130, 22, 'PUSH', R, '<kTileMakeButton>', 1, 0)
it(91, 598, 320, 130, 18, 'RADIO', R, '<kTileAllRadio>', 0, 0)
it(92, 598, 340, 130, 18, 'RADIO', R, '<kTileSelectRadio>', 0, 0)
it(93, 732, 322, 16, 16, 'PIC', R, '', 145)
it(94, 750, 320, 76, 20, 'SPIN', R)
it(95, 732, 346, 16, 16, 'PIC', R, '', 146)
it(96, 750, 344, 76, 20, 'SPIN', R)
it(97, 598, 370, 200, 18, 'CHECK', R, '<kTileShowSizeCheckBox>', 0, 0)
it(98, 840, 294, 78, 16, 'STATIC', R, '<kTileOverlapText>', 0, 0)
it(99, 920, 292, 62, 20, 'SPIN', R)
it(100, 840, 320, 78, 16, 'STATIC', R, '<kTileBuildOrderText>', 0, 0)
it(101, 920, 318, 44, 20, 'SPIN', R)
it(102, 966, 318, 16, 20, 'PIC', R, '', 210)
it(103, 836, 344, 150, 1, 'FRAME', R)
it(104, 840, 350, 78, 18, 'CHECK', R, '<kTileMarkCheckBox>', 0, 0)
it(105, 920, 348, 62, 20, 'SPIN', R)
it(106, 840, 376, 78, 16, 'STATIC', R, '<kTileCutMarginText>', 0, 0)
it(107, 920, 374, 62, 20, 'SPIN', R)
# registration-mark page: the mark section arranges what a model shows
marks = [
    (108, 'PUSH', '<kTomboOnButtonName>', 0), (109, 'PUSH', '<kTomboTeachingOnButtonName>', 0), (110, 'FRAME', '', 0),
    (111, 'PUSH', '<kTomboDesignatedLayerOnButtonName>', 0), (112, 'STATIC', '<kTomboDesignatedLayerText>', 0),
    (113, 'POPUP', '', 0), (114, 'STATIC', '<kTomboSizeText>', 0), (115, 'STATIC', '<kTomboTeachingOffsetText>', 0),
    (116, 'SPIN', '', 0), (117, 'STATIC', '<kTomboInfoTitleText>', 0)]
for i in (118, 120, 122): marks.append((i, 'STATIC', '<kTomboPlotterText>' if i == 118 else '', 0))
for i in (123, 125, 127): marks.append((i, 'STATIC', '<kTomboDataText>' if i == 123 else '', 0))
for i in (128, 130, 132): marks.append((i, 'STATIC', '<kTomboReviseText>' if i == 128 else '', 0))
for i in (119, 124, 129): marks.append((i, 'PIC', '', 145))
for i in (121, 126, 131): marks.append((i, 'PIC', '', 146))
marks += [(133, 'CHECK', '<kTombo2IDModeCheckBox>', 0), (134, 'FRAME', '', 0), (135, 'STATIC', '<kTombo2PatternIDText>', 0),
          (136, 'PICRADIO', '', 305), (137, 'PICRADIO', '', 306), (222, 'PICRADIO', '', 580),
          (138, 'STATIC', '<kTombo2RepeatText>', 0), (139, 'PIC', '', 0), (140, 'SPIN', '', 0), (141, 'PIC', '', 0),
          (142, 'SPIN', '', 0), (143, 'SPIN', '', 0), (144, 'STATIC', '<kTombo2SearchText>', 0),
          (145, 'STATIC', '<kTombo2FirstSearchText>', 0)]
marks += [(146 + k, 'PICRADIO', '', 300 + k) for k in range(5)]
marks += [(151, 'STATIC', '<kTombo2SecondSearchText>', 0)]
marks += [(152 + k, 'PICRADIO', '', 300 + k) for k in range(5)]
marks += [(157, 'CHECK', '<kTombo2SizeAdjustCheckBox>', 0), (158, 'STATIC', '<kTombo2CutAreaNumborText>', 0),
          (159, 'SPIN', '', 0), (160, 'CHECK', '<kTombo2ReverseModeCheckBox>', 0),
          (161, 'CHECK', '<kTombo2TeachingAllFirstCheckBox>', 0), (162, 'RADIO', '<kTombo2TomboCutRadioButton>', 0),
          (163, 'RADIO', '<kTomboOuterFrameCuttRadioButton>', 0), (164, 'RADIO', '<kTombo2ReverseCutRadioButton>', 0),
          (165, 'STATIC', '<kTombo2SearchText>', 0), (166, 'PICRADIO', '', 414), (167, 'PICRADIO', '', 410),
          (168, 'PICRADIO', '', 411), (169, 'PICRADIO', '', 471), (170, 'PICRADIO', '', 472), (171, 'PICRADIO', '', 304),
          (172, 'PICRADIO', '', 304), (173, 'CHECK', '<kTombo2KTJReverseCutCheckBox>', 0),
          (174, 'PICRADIO', '', 501), (175, 'PICRADIO', '', 502), (176, 'PICRADIO', '', 503),
          (213, 'PIC', '', 145), (214, 'SPIN', '', 0), (215, 'PIC', '', 146), (216, 'SPIN', '', 0),
          (217, 'STATIC', '<kTombo2MarginText>', 0), (218, 'PICRADIO', '', 590), (219, 'PICRADIO', '', 591),
          (220, 'PUSH', '<kSetButton>', 0), (221, 'CHECK', '<kTomboEdgeDetectText>', 0), (223, 'PIC', '', 600),
          (224, 'PUSH', '<kSetButton>', 0)]
# six columns of seven rows; later items share places with earlier ones
for k, (i, kind, tag, v) in enumerate(marks):
    col, row = (k % 42) % 6, (k % 42) // 6
    w = 62
    h = 20 if kind in ('SPIN', 'PUSH', 'POPUP') else (1 if kind == 'FRAME' else 18)
    value = v if kind in ('PIC', 'PICRADIO') else (0)
    it(i, 592 + 65 * col, 290 + 20 * row, w, h, kind, R, tag, value, 0)
# separation section: the option and favourite buttons stand right of the
# tab strip, so the list has the whole width for its condition column
it(181, 588, 440, 300, 20, 'USER', R)
it(182, 588, 460, 398, 68, 'FRAME', 8)
it(183, 888, 440, 1, 20, 'FRAME', R)
it(184, 888, 459, 98, 1, 'FRAME', R)
it(188, 590, 462, 394, 64, 'LIST', 8)
it(189, 590, 462, 394, 64, 'USER', 8)
it(185, 892, 437, 28, 22, 'PICBTN', R)
it(186, 924, 437, 28, 22, 'PICBTN', R)
it(187, 956, 437, 28, 22, 'PICBTN', R)
it(190, 978, 520, 14, 14, 'PIC', 1, '', 180)

missing = [i for i in range(2, 225) if i not in items and i not in (1, 195, 196, 197)]
assert not missing, missing

def row(r):
    i, x, y, w, h, kind, anchor, tag, value, fit = r
    return '    {%d, %d, %d, %d, %d, %s, %d, "%s", %d, %d},' % (i, x, y, w, h, T[kind], anchor, tag, value, fit)

out = []
out.append('''// The plot dialog's layout tables: three corner layouts with the art view
// and its rulers (chosen by the plotter's origin corner) and the common
// layout with every other item. Sizes are dialog units at scale 1 in the
// 994 by 534 design; anchors say how an item follows a larger dialog.
// The registration-mark page's places are provisional: the mark section
// shows only the items a model uses and arranges them itself.
#include "toolkit/DialogLayout.h"

namespace {
constexpr const char* kNone = "";
}  // namespace
''')
def corner(name, art, vr, vranchor, hr):
    out.append('extern const DialogItemRecord %s[] = {' % name)
    out.append('    {1, 0, 0, 0, 0, kADMTextPushButtonType, 0, kNone, 0, 0},')
    out.append('    {197, %d, %d, 484, 400, kADMUserType, 4, kNone, 0, 0},' % art)
    out.append('    {196, %d, %d, 14, 400, kADMUserType, %d, kNone, 0, 0},' % (vr[0], vr[1], vranchor))
    out.append('    {195, %d, %d, 484, 14, kADMUserType, 6, kNone, 0, 0},' % hr)
    out.append('    {-1, 0, 0, 0, 0, "", 0, kNone, 0, 0},')
    out.append('};')
    out.append('')
corner('sPlotDlg_LeftBottom', (75, 79), (61, 79), 7, (76, 479))
corner('sPlotDlg_RightBottom', (61, 79), (545, 79), 8, (61, 479))
corner('sPlotDlg_LeftTop', (75, 79), (61, 79), 7, (76, 479))
out.append('extern const DialogItemRecord sPlotDlg[] = {')
for i in sorted(items):
    out.append(row(items[i]).replace('""', 'kNone'))
out.append('    {-1, 0, 0, 0, 0, "", 0, kNone, 0, 0},')
out.append('};')
open(__import__('os').path.join(__import__('os').path.dirname(__import__('os').path.abspath(__file__)), 'PlotDialogLayout.cpp'), 'w').write('\n'.join(out) + '\n')

