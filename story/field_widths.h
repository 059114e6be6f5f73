// The most characters the line editor takes in each text of a place: the
// widths of the form's fields, and the lengths beyond which the check warns
// that the editor could not hold a text a file gives.
#ifndef SEIKKAILU_STORY_FIELD_WIDTHS_H_
#define SEIKKAILU_STORY_FIELD_WIDTHS_H_

constexpr int NameWidth = 20;
constexpr int DescriptionWidth = 70;
constexpr int ChoiceTextWidth = 66;
constexpr int TargetWidth = 20;
constexpr int NoticeWidth = 68;

#endif  // SEIKKAILU_STORY_FIELD_WIDTHS_H_
