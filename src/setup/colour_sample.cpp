/*
 * Draws a made-up message at fixed screen positions. Tables pair each text with its place, and one
 * switch picks the table and the colour that belong to a part. The scheme is read on each call, so
 * a caller changes a colour first and then redraws the part.
 */
#include "setup/colour_sample.h"

#include "config/reader_config.h"
#include "ui/ui.h"

namespace {

// Rows 0 to 12 hold the message and row 13 the status line; the editor's windows start at row 14.
constexpr int kAreaBottom = 12;
constexpr int kStatusRow = 13;

struct Placed {
  int row, col;
  const char* text;
};

const Placed kHeaderLabels[] = {{1, 2, "From: "},     {2, 4, "To: "}, {3, 2, "Subj: "},
                                {1, 57, "Msg Num: "}, {1, 71, "of "}, {2, 54, "Date: "},
                                {3, 71, "Read: "}};
// A value starts where its label ends: "Msg Num: " at column 57 is nine long, so its value sits at
// 66. The names beside From and To are in the normal and quoted text tables instead and take those
// colours.
const Placed kHeaderValues[] = {{3, 8, "Kestrel v2.01"},
                                {1, 66, "25"},
                                {1, 74, "30"},
                                {2, 60, "20 Sep 91  12:00:00"},
                                {3, 77, "N"}};
const Placed kNormalText[] = {{1, 8, "Kestrel Software"}, {8, 1, "This is normal text."}};
const Placed kQuotedText[] = {
    {2, 8, "All"}, {5, 1, "KS> What is this?"}, {6, 1, "KS> This is quoted text."}};
const Placed kSignature[] = {{10, 0, "... A Programmer's job is never finished."}};
const Placed kTearLine[] = {{11, 0, "--- The Kestrel v2.01"}};
const Placed kOriginLine[] = {
    {12, 1, "* Origin:  The Kestrel Support BBS; Anytown, ST (1:234/567.89)"}};
const Placed kStatusLine[] = {
    {kStatusRow, 0,
     "The Kestrel Software Support Echo                    F1 - Help   Personal: 3"}};

// N is deduced from the array, so a table can grow without a count to keep in step.
template <size_t N>
void Print(const Placed (&texts)[N], Attr attr) {
  for (const Placed& t : texts) ui_print_abs(t.row, t.col, attr, t.text);
}

}  // namespace

void DrawSamplePart(SamplePart part) {
  const ColourScheme& c = Colours();
  switch (part) {
    case SamplePart::kArea:
      // The fill is spaces, so only the background of the signature colour shows, and a change to
      // its foreground needs no redraw of the area.
      ui_fill_attr_abs(0, 0, kAreaBottom, ui_screen_cols() - 1, ' ', c.signatureColour());
      break;
    case SamplePart::kHeaderFrame:
      ui_draw_box_abs(0, 0, 4, ui_screen_cols() - 1, 0, c.headerTitleColour());
      Print(kHeaderLabels, c.headerTitleColour());
      break;
    case SamplePart::kHeaderValues:
      Print(kHeaderValues, c.headerColour());
      break;
    case SamplePart::kNormalText:
      Print(kNormalText, c.textColour());
      break;
    case SamplePart::kQuotedText:
      Print(kQuotedText, c.quoteColour());
      break;
    case SamplePart::kSignature:
      Print(kSignature, c.signatureColour());
      break;
    case SamplePart::kTearLine:
      Print(kTearLine, c.tearColour());
      break;
    case SamplePart::kOriginLine:
      Print(kOriginLine, c.originColour());
      break;
    case SamplePart::kStatusLine:
      // The whole row is filled first so that the colour also reaches cells the text does not
      // cover.
      ui_fill_attr_abs(kStatusRow, 0, kStatusRow, ui_screen_cols() - 1, ' ', c.statusColour());
      Print(kStatusLine, c.statusColour());
      break;
  }
}

void DrawSampleMessage() {
  // The area has to lead because its fill blanks rows 0 to 12 and would wipe parts drawn before
  // it.
  for (SamplePart part : {SamplePart::kArea, SamplePart::kHeaderFrame, SamplePart::kHeaderValues,
                          SamplePart::kQuotedText, SamplePart::kNormalText, SamplePart::kSignature,
                          SamplePart::kTearLine, SamplePart::kOriginLine})
    DrawSamplePart(part);
}
