#!/usr/bin/env node
'use strict';
// Parses statements in their SQL Server form with node-sql-parser (dialect
// "transactsql") and reports every one the parser refuses.
//
//   node parse-statements.js FILE...
//
// A FILE holds either a JSON array of statement texts, or plain text in which each
// statement follows a line "-- statement" (text before the first such line is
// ignored). Exit status: 0 all parsed, 1 a statement failed, 2 unreadable input,
// 77 node-sql-parser is not installed (run `npm ci --prefix tests/sqlparse`).

const fs = require('fs');
const { loadParser, check } = require('./tsql-check');

function readStatements(file) {
    const text = fs.readFileSync(file, 'utf8');
    if (/^\s*\[/.test(text)) {
        const list = JSON.parse(text);
        if (!Array.isArray(list) || !list.every((s) => typeof s === 'string'))
            throw new Error('expected a JSON array of strings');
        return list;
    }
    return text.split(/^[ \t]*--[ \t]*statement[ \t]*$/im).slice(1);
}

function main(files) {
    if (files.length === 0) {
        console.error('usage: parse-statements.js FILE...');
        return 2;
    }
    const parser = loadParser();
    if (!parser) {
        console.error('node-sql-parser is not installed: run npm ci --prefix tests/sqlparse');
        return 77;
    }
    let total = 0;
    let failed = 0;
    for (const file of files) {
        let statements;
        try {
            statements = readStatements(file);
        } catch (e) {
            console.error(`${file}: ${e.message}`);
            return 2;
        }
        statements.forEach((statement, index) => {
            if (!statement.trim()) return;
            ++total;
            const error = check(parser, statement);
            if (!error) return;
            ++failed;
            console.log(`FAIL ${file} #${index + 1}: ${error}\n  ${statement.trim()}\n`);
        });
    }
    console.log(`${total - failed} of ${total} statements parsed (transactsql)`);
    return failed ? 1 : 0;
}

process.exitCode = main(process.argv.slice(2));
