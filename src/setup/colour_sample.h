// The sample message the colour editor shows in the colours in force, drawn
// part by part so that a change redraws only what it touches.
#pragma once

enum class SamplePart {
  kArea,          // the message area's background
  kHeaderFrame,   // the header box and its labels
  kHeaderValues,  // the header's values
  kNormalText,
  kQuotedText,
  kSignature,
  kTearLine,
  kOriginLine,
  kStatusLine,
};

void DrawSamplePart(SamplePart part);
// Every part but the status line, the area first.
void DrawSampleMessage();
