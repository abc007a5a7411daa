/*
 * Compares the panel's image with the image about to be written, unit by unit, and models the
 * panel after some units are written. A unit counts as unchanged when the panel's text begins with
 * the text that would be sent, case ignored. WithUnitsWritten follows the same model: a shorter
 * written block keeps the panel's trailing bytes, and a code piece is spliced into the codes block
 * at its own position.
 */
#include "config/changed_blocks.h"

namespace nodra::config {

namespace {

// A block written shorter than the panel holds it keeps the panel's bytes
// after the written ones.
QString Overlaid(const QString& panelText, const QString& written)
{
    // Example: panel "ABCDEF" and written "12" give "12CDEF"; a written text as long as the
    // panel's or longer replaces it whole.
    if (written.size() >= panelText.size())
        return written;
    return written + panelText.mid(written.size());
}

}  // namespace

bool UnitUnchanged(const ConfigImage& panel, const ConfigImage& toWrite, const WriteUnit& unit)
{
    const QString sent = WriteUnitData(toWrite, unit);
    const QString held = WriteUnitData(panel, unit);
    // Case is ignored, so "0a" sent against "0A" held counts as unchanged.
    return held.startsWith(sent, Qt::CaseInsensitive);
}

std::vector<WriteUnit> ChangedWriteUnits(const ConfigImage& panel, const ConfigImage& toWrite)
{
    std::vector<WriteUnit> changed;
    // Units keep the order WriteUnits gives them, so the result follows the order of a real write.
    for (const WriteUnit& unit : WriteUnits()) {
        if (!UnitUnchanged(panel, toWrite, unit))
            changed.push_back(unit);
    }
    return changed;
}

ConfigImage WithUnitsWritten(const ConfigImage& panel, const ConfigImage& toWrite, const std::vector<WriteUnit>& units)
{
    ConfigImage result = panel;
    for (const WriteUnit& unit : units) {
        if (unit.codePiece != kNone) {
            constexpr int kPieceChars = 2 * kCodePieceBytes;
            QString codes = result.block(block::kCodes);
            const QString piece = toWrite.block(block::kCodes).mid(unit.codePiece * kPieceChars, kPieceChars);
            // Each piece is 2 × 32 = 64 hex characters, so piece 2 starts at character 128.
            const qsizetype at = qsizetype(unit.codePiece) * kPieceChars;
            // If the panel's codes text is shorter than the piece's end, it is padded with '0' so
            // that replace has room.
            if (codes.size() < at + piece.size())
                codes.resize(at + piece.size(), QLatin1Char('0'));
            codes.replace(at, piece.size(), piece);
            result.setBlock(block::kCodes, codes);
            continue;
        }
        for (int address : unit.blocks)
            result.setBlock(address, Overlaid(panel.block(address), toWrite.block(address)));
    }
    return result;
}

}  // namespace nodra::config
