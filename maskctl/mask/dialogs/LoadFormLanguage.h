#pragma once

class QWidget;

namespace zarp::mask::Module1 {

/// Texts of a dialog of the mask library in the current language, from the
/// text numbers stored in the form at design time (the tag property of
/// common::ResourceModule::kTagProperty, tool tips and captions that
/// hold numbers):
/// - the form: its window title from its tag;
/// - labels: caption from the tag;
/// - menus: a caption that is a number becomes its text;
/// - a stand-alone tab bar: each tab's text from its data, its tool tip
///   from its tool-tip number;
/// - tab widgets: each tab caption that holds a number above 0;
/// - tool bars: each action's tool tip from its tool-tip number;
/// - tree and table widgets: each header column from its Qt::UserRole number;
/// - every other widget: caption from a tag number above 0, tool tip from a
///   tool-tip number above 0.
/// Each assignment happens only when its stored value is a whole number;
/// any other value skips that assignment and the loader goes on.
void LoadFormLanguage(QWidget* frm);

}  // namespace zarp::mask::Module1
