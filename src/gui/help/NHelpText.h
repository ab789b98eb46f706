#pragma once

#include "foundation/text/NString.h"

// The vocabulary of help texts. Every control can explain itself with a help text: rich text written with a
// few semantic tags, each opened and closed around the words it marks:
//
//   <name>      the subject, at the start: "<name>Range</name> defines range of the equalizer in dB."
//   <control>   a mouse or keyboard action: "<control>Right mouse button</control> selects default value."
//   <value>     one possible value of a setting
//   <range>     the value range of a parameter
//   <reference> the name of another control the text refers to
//   <shortcut>  a keyboard shortcut starting a new paragraph; <shortcutnop> the same within the paragraph
//   <symbol>, <example>
//
// Beside them the rich text's own colours (cred, cgreen, cblue), paragraphs (p) and large fonts (l1 to l3).
// On screen the help page turns the semantic tags into formatting through `kHelpTagSets`; the HTML
// documentation turns them into `span` elements whose class is the tag's name (`NHelpTextToHTML`).

/// The rich-text tag sets that give the semantic tags their look on the help page, to be put in front of
/// every page: subjects bold and red, references red and italic, examples italic, the rest green; a
/// shortcut starts a paragraph.
inline constexpr const char* kHelpTagSets = "<tagset name=\"name\"><b><cred></tagset>"
                                            "<tagset name=\"shortcut\"><p><cgreen></tagset>"
                                            "<tagset name=\"shortcutnop\"><cgreen></tagset>"
                                            "<tagset name=\"control\"><cgreen></tagset>"
                                            "<tagset name=\"value\"><cgreen></tagset>"
                                            "<tagset name=\"reference\"><cred><i></tagset>"
                                            "<tagset name=\"symbol\"><cgreen></tagset>"
                                            "<tagset name=\"example\"><i></tagset>"
                                            "<tagset name=\"range\"><cgreen></tagset>";

// The help item: the XML item into which a control, its class and the ancestors it takes help from write
// their help (`NControl::GetHelpText`). Its element name and value stay empty. Setting an attribute again
// replaces it, so the last writer's texts win; usage lines are appended, the first writer's first.

/// Attribute: the control's own help text (its "help" attribute), written by the control base.
inline constexpr const char* kHelpInfoKey = "info";
/// Attribute: the general usage text of the control's kind, translated.
inline constexpr const char* kHelpUsageKey = "control";
/// Attribute: the display name of the control's kind, translated ("Knob").
inline constexpr const char* kHelpKindNameKey = "controlname";
/// Sub-item, any number: one translated usage line each, as its value.
inline constexpr const char* kHelpUsageLineKey = "controlitem";

/// Rewrites a help text into HTML in place: each semantic tag and colour tag pair becomes
/// `<span class="NAME">` ... `</span>`, "<p>" a line break "<br />" ("</p>" goes), "<l1>" a second-level
/// heading and "<l2>", "<l3>" first-level ones. Tags are matched without regard to case and only in these
/// exact forms: a tag with attributes or a self-closing one ("<p/>") stays as it is, and so does every other
/// tag. Converting a converted text again changes nothing.
void NHelpTextToHTML(NString& text);
