#pragma once
// The text rules of the "GPRS" tab's fields, in the shape of the settings
// fields' table (config/field_rules.h): which keys each takes and how long
// its text may grow, so that the tab binds each field with one call. Texts a
// communicator cannot take are refused again before a write.

#include "base/field_rule.h"

namespace nodra::gprs {

enum class GprsField {
    ObjectNumber,       // AdvEdit_Object: four hex digits
    TestNumber,         // AdvEdit_TestPer, AdvEdit_TestHou, AdvEdit_TestMin: two decimal digits
    KeepAliveMessage,   // EDIT_Test: up to 11 characters
    KeepAliveSuffix,    // AdvEditHeartHexSufix: one byte in hex
    KeepAlivePeriod,    // EDIT_TestPer: units of 5 seconds, decimal
    AccessPoint,        // AdvEdit_POINT_1, AdvEdit_POINT_2: up to 22 characters
    LocalPort,          // AdvEdit_LocalPortSim<s>Serv<n>: up to 6 characters
    ServerEntry,        // AdvEdit_Sim<s>Serv<n>: "protocol","address",port, up to 41 characters
    AlternativeNumber,  // AdvEditNomerAlter: digits, "A" for "+", up to 14
};

inline constexpr GprsField kGprsFields[] = {
    GprsField::ObjectNumber, GprsField::TestNumber, GprsField::KeepAliveMessage,
    GprsField::KeepAliveSuffix, GprsField::KeepAlivePeriod, GprsField::AccessPoint,
    GprsField::LocalPort, GprsField::ServerEntry, GprsField::AlternativeNumber,
};

const base::FieldRule& FieldRuleOf(GprsField field);

}  // namespace nodra::gprs
