/*
 * Writes what Kovra's boxes, progress window, conflict warning and main-window log would show to
 * the stream each was given, flushing after each write. Questions are answered from flags fixed at
 * construction, never from input: --yes for boxes and --force for the conflict warning. Failure
 * counters grow on error and warning messages, on stop boxes, and on log lines starting with
 * "Unexpected". The progress line is drawn only when shown is set and is redrawn only when the
 * whole percent changes.
 */
#include "program/terminal_screen.h"

#include "kernel/text_convert.h"

namespace kovra {
namespace {

// kInformation breaks out of the switch, so the return after it also covers any value outside the
// three cases.
const char* KindName(NotifyKind kind) {
  switch (kind) {
    case NotifyKind::kError:
      return "Error";
    case NotifyKind::kWarning:
      return "Warning";
    case NotifyKind::kInformation:
      break;
  }
  return "Information";
}

}  // namespace

void TerminalBoxes::Print(const std::string& caption, const std::string& text) {
  // MessageLines is applied to both caption and text; the tests show it turning "\r" and "\r\n"
  // into "\n".
  out_ << MessageLines(caption) << "\n" << MessageLines(text) << "\n";
  out_.flush();
}

void TerminalBoxes::ShowMessage(NotifyKind kind, const std::string& text) {
  // Only information messages leave failures_ unchanged; errors and warnings both count.
  if (kind != NotifyKind::kInformation) ++failures_;
  out_ << KindName(kind) << ": " << MessageLines(text) << "\n";
  out_.flush();
}

void TerminalBoxes::ShowStop(const std::string& caption, const std::string& text) {
  ++failures_;
  Print(caption, text);
}

void TerminalBoxes::ShowInformation(const std::string& caption, const std::string& text) {
  Print(caption, text);
}

void TerminalBoxes::PrintAnswer() {
  out_ << (answer_yes_ ? "Answered Yes (--yes).\n" : "Answered No: give --yes to answer Yes.\n");
  out_.flush();
}

bool TerminalBoxes::AskYesNo(const std::string& caption, const std::string& text) {
  Print(caption, text);
  PrintAnswer();
  return answer_yes_;
}

Answer TerminalBoxes::AskYesNoCancel(const std::string& caption, const std::string& text) {
  Print(caption, text);
  PrintAnswer();
  // Without --yes the three-way question gets kCancel, not kNo.
  return answer_yes_ ? Answer::kYes : Answer::kCancel;
}

void TerminalProgress::Begin(const std::string& caption, const std::string& label) {
  caption_ = caption;
  label_ = label;
  percent_ = 0;
  Draw();
}

void TerminalProgress::SetLabel(const std::string& label) {
  label_ = label;
  Draw();
}

void TerminalProgress::SetPosition(int position) {
  // Integer division: with range 1000, position 5 gives 0 and position 10 gives 1. A range of zero
  // or less reports 100 and never divides.
  int percent = range_ > 0 ? position * 100 / range_ : 100;
  // Begin sets percent_ to 0, so positions below 1% of the range draw nothing more.
  if (percent == percent_) return;  // a line per percent, not per file
  percent_ = percent;
  Draw();
}

void TerminalProgress::Draw() {
  if (!shown_) return;
  // "\r\033[K" returns to the start of the line and erases it, so each draw replaces the one
  // before.
  out_ << "\r\033[K" << caption_ << " " << label_ << " " << percent_ << "%";
  out_.flush();
  // drawn_ tells Finish whether a line is on screen that needs ending with a newline.
  drawn_ = true;
}

void TerminalProgress::Finish() {
  if (drawn_) {
    out_ << "\n";
    out_.flush();
  }
  drawn_ = false;
}

bool TerminalConflictWarning::AskActivate(const std::string& mod_caption) {
  // The warning window's own words.
  out_ << "Warning ! " << mod_caption
       << "\nThis mod is conflicting with some of the activated mods. You beter \n"
          "deactivate them before activating this mod.\n"
          "\n"
          "It is possible that the game will still be enyoiable/playable if you \n"
          "activate it now, but i don't recommend doing it.\n";
  out_ << (force_ ? "Activated all the same (--force).\n"
                  : "Not activated: give --force to activate it all the same.\n");
  out_.flush();
  // refused_ keeps whether activation was refused, for refused() to report afterwards.
  refused_ = !force_;
  return force_;
}

void TerminalView::PrependLine(const std::string& line) {
  // rfind from position 0 only matches a prefix, so "Unexpected" must start the line.
  bool fault = line.rfind("Unexpected", 0) == 0;
  if (fault) ++failures_;
  // Quiet mode drops routine lines, but a fault is still counted and printed.
  if (quiet_ && !fault) return;
  out_ << MessageLines(line) << "\n";
  out_.flush();
}

}  // namespace kovra
