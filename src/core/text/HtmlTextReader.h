#pragma once

#include <QString>
#include <QStringView>

namespace pastiva {

// Turns HTML source into the text a reader sees, in one pass from front to
// back: clipboard HTML comes from any program, and a document model (whose
// cost grows with the square of the nesting) would let 1 MB of nested <div>
// stall the program for minutes. Tags are skipped, block ends and <br> become
// line feeds, runs of white space one space, entities their characters; the
// contents of <script>, <style>, <title> and <template> are no text.
class HtmlTextReader final {
public:
    // `characters` below zero reads everything; otherwise reading stops once
    // the text holds more than that many user-perceived characters.
    HtmlTextReader(QStringView source, qsizetype characters);

    QString read();

private:
    void readTag();
    void readEntity();
    void skipRawText(QStringView name);
    void text(char32_t character);
    void whiteSpace(QChar character);
    void lineBreak();
    void blockBoundary();
    bool enough();

    QStringView m_source;
    qsizetype m_at = 0;
    qsizetype m_characters;
    qsizetype m_nextCount;
    QString m_text;
    int m_preformatted = 0; // open <pre> elements
    int m_pendingBreaks = 0; // line feeds owed before the next text
    bool m_pendingSpace = false;
};

} // namespace pastiva
