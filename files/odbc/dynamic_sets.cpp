/*
 * Keeps column names and their texts in parallel lists and hands them pairwise to RFX_Text, which
 * is how the base record set reaches them to read or write a row.
 */
#include "files/odbc/dynamic_sets.h"

void CDynamicColumnSet::AddColumn(const std::string& name) {
    m_names.push_back(name);
    m_values.emplace_back();
}

void CDynamicColumnSet::AddColumns(const std::vector<std::string>& names) {
    m_nFields = m_nColumns = static_cast<int>(names.size());
    for (const std::string& name : names)
        AddColumn(name);
}

void CDynamicColumnSet::DoFieldExchange(CFieldExchange* exchange) {
    for (size_t i = 0; i < m_names.size(); ++i)
        RFX_Text(exchange, m_names[i], m_values[i]);
}

void CDynamicSaveSet::AddColumn(const std::string& name) {
    m_names.push_back(name);
    // ClearValues may already have made m_nFields values, so only missing ones are added: with 3
    // values present, the first AddColumn adds none.
    if (m_values.size() < m_names.size()) m_values.resize(m_names.size());
}

void CDynamicSaveSet::ClearValues() {
    m_values.assign(std::max<size_t>(static_cast<size_t>(m_nFields), m_names.size()), std::string());
}

void CDynamicSaveSet::DoFieldExchange(CFieldExchange* exchange) {
    for (size_t i = 0; i < m_names.size(); ++i)
        RFX_Text(exchange, m_names[i], m_values[i]);
}
