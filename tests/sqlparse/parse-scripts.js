#!/usr/bin/env node
'use strict';
// Parses the SQL Server scripts (db/sql/sqlserver/*.sql) with node-sql-parser,
// dialect "transactsql".
//
//   node parse-scripts.js DIR_OR_FILE...
//
// Scripts are split into batches on "GO" lines and batches into statements on
// ";". Every CREATE TABLE, CREATE INDEX, CREATE VIEW, CREATE DATABASE, USE and IF
// statement is parsed. Function and trigger bodies are beyond the parser: those
// batches are listed as skipped, and the SELECT, INSERT, UPDATE and DELETE
// statements inside their bodies are parsed on their own. Every batch, skipped
// or not, must pass the lints of tsql-check.js: nothing SQL Server 2012 lacks,
// no SQLite-only syntax, no CAST of period or code text to a number.
// Exit status: 0 all parsed, 1 a statement failed, 2 unreadable input,
// 77 node-sql-parser is not installed.

const fs = require('fs');
const path = require('path');
const { loadParser, check, lint, kindOf, splitCode, withoutComments, bodyStatements, BODY_RE } = require('./tsql-check');

function scriptFiles(args) {
    const files = [];
    for (const arg of args) {
        if (fs.statSync(arg).isDirectory()) {
            for (const name of fs.readdirSync(arg).sort())
                if (name.toLowerCase().endsWith('.sql')) files.push(path.join(arg, name));
        } else {
            files.push(arg);
        }
    }
    return files;
}

const PERMISSION_RE = /^(GRANT|DENY|REVOKE|CREATE\s+ROLE|ALTER\s+ROLE|CREATE\s+USER)\b/i;
// Only GRANT and REVOKE may stand alone in a batch: both can run twice. A user,
// a role or a membership made without a guard stops the script (sqlcmd -b) on
// a server where it exists already, so those must sit inside IF ... BEGIN ... END.
const PERMISSION_FORM = new RegExp('^(GRANT\\s+[A-Z, ]+(\\s*\\(\\w+(\\s*,\\s*\\w+)*\\))?\\s+ON\\s+(SCHEMA::)?[\\w.\\[\\]]+\\s+TO\\s+\\w+'
    + '|REVOKE\\s+[A-Z, ]+(\\s*\\(\\w+(\\s*,\\s*\\w+)*\\))?\\s+ON\\s+[\\w.\\[\\]]+\\s+FROM\\s+\\w+)$', 'i');
const BLOCK_RE = /^IF\b[\s\S]*\bBEGIN\b[\s\S]*\bEND;?$/i;
const batchesOf = (text) => text.split(/^[ \t]*GO[ \t]*;?[ \t]*$/im);
const firstLine = (text) => withoutComments(text).split('\n')[0].replace(/\s+/g, ' ').slice(0, 70);

function main(args) {
    if (args.length === 0) {
        console.error('usage: parse-scripts.js DIR_OR_FILE...');
        return 2;
    }
    const parser = loadParser();
    if (!parser) {
        console.error('node-sql-parser is not installed: run npm ci --prefix tests/sqlparse');
        return 77;
    }
    let files;
    try {
        files = scriptFiles(args);
    } catch (e) {
        console.error(e.message);
        return 2;
    }
    if (files.length === 0) {
        console.error(`no .sql files in ${args.join(' ')}`);
        return 2;
    }
    let parsed = 0;
    let failed = 0;
    const fail = (file, statement, error) => {
        ++failed;
        console.log(`FAIL ${file}: ${error}\n  ${withoutComments(statement)}\n`);
    };
    const parseOne = (file, statement) => {
        const error = check(parser, statement);
        if (error) fail(file, statement, error);
        else ++parsed;
        return !error;
    };
    for (const file of files) {
        const name = path.basename(file);
        for (const batch of batchesOf(fs.readFileSync(file, 'utf8'))) {
            if (!withoutComments(batch)) continue;
            // Permission statements and IF ... BEGIN ... END blocks are beyond the
            // grammar: each is held to a narrow form and listed as skipped.
            const plain = withoutComments(batch).trim();
            // The lints (SQL Server 2012, SQLite-only syntax, casts of period
            // text) hold for every batch, also those the parser cannot read.
            const refused = lint(batch);
            if (refused) {
                fail(name, batch, refused);
                continue;
            }
            if (PERMISSION_RE.test(plain)) {
                if (!PERMISSION_FORM.test(plain))
                    fail(name, batch, /^GRANT|^REVOKE/i.test(plain) ? 'permission statement of an unexpected form'
                        : 'user, role or membership made without a guard: the second run stops here');
                else console.log(`skipped ${name}: ${firstLine(batch)} (permission, checked by form only)`);
                continue;
            }
            if (BLOCK_RE.test(plain)) {
                console.log(`skipped ${name}: ${firstLine(batch)} (IF ... BEGIN ... END block beyond the parser)`);
                continue;
            }
            const body = BODY_RE.exec(withoutComments(batch));
            if (body) {
                const inner = bodyStatements(batch);
                const ok = inner.filter((s) => parseOne(name, s)).length;
                console.log(`skipped ${name}: ${body[3].toUpperCase()} ${body[4]} (body beyond the parser; `
                            + `${ok} of ${inner.length} statements of its body parsed)`);
                continue;
            }
            for (const statement of splitCode(batch, ';')) {
                if (!withoutComments(statement)) continue;
                if (!kindOf(statement)) {
                    fail(name, statement, 'statement kind not covered by this check');
                    continue;
                }
                if (parseOne(name, statement)) console.log(`ok      ${name}: ${firstLine(statement)}`);
            }
        }
    }
    console.log(`${parsed} statements parsed, ${failed} failed (transactsql)`);
    return failed ? 1 : 0;
}

process.exitCode = main(process.argv.slice(2));
