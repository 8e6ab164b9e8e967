/*
 * A read-only text box without line wrapping that puts each new line at the top.
 */
#include "app/log_memo.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "kernel/text_convert.h"

namespace kovra {

LogMemo::LogMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setLineWrapMode(QPlainTextEdit::NoWrap);
}

void LogMemo::PrependLine(const std::string& line) {
  bool was_empty = document()->isEmpty();
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::Start);
  cursor.insertText(ToQString(line));
  // A line break follows the new text only when older lines exist, so the very first line leaves
  // no empty line below it.
  if (!was_empty) cursor.insertBlock();
  verticalScrollBar()->setValue(0);
}

}  // namespace kovra
