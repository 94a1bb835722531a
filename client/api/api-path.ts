import { HttpParameterCodec, HttpParams } from '@angular/common/http';

const GUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

/** Thrown while building a request whose path would not address the intended resource. */
export class InvalidPathValueError extends Error {
  constructor(name: string, value: unknown, expected = 'an identifier (GUID)') {
    super(`${name} must be ${expected}, got ${JSON.stringify(value)}`);
    this.name = 'InvalidPathValueError';
  }
}

/** True for text in the 8-4-4-4-12 hexadecimal identifier form, in any letter case. */
export function isGuid(value: unknown): value is string {
  return typeof value === 'string' && GUID.test(value);
}

/** A path value that has been checked to be an identifier. */
export class IdSegment {
  constructor(readonly value: string) {}
}

/** Checks that a placeholder which must hold an identifier does; throws otherwise. */
export function id(value: string, name = 'id'): IdSegment {
  if (!isGuid(value)) throw new InvalidPathValueError(name, value);
  return new IdSegment(value);
}

/**
 * Builds an API path from a template. Every inserted value is URL-component encoded, so a slug
 * or user name holding "/", "?", "#" or ".." stays one segment and cannot reach another endpoint.
 */
export function apiPath(parts: TemplateStringsArray, ...values: (string | number | IdSegment)[]): string {
  let path = parts[0] ?? '';
  values.forEach((value, i) => {
    const text = value instanceof IdSegment ? value.value : String(value);
    // An empty value would merge two segments, and "." or ".." (even percent-encoded) is
    // resolved by URL parsers as a step up or in place, so none of them can be a segment.
    if (text === '' || text === '.' || text === '..') {
      throw new InvalidPathValueError('a path value', text, 'a non-empty name other than "." and ".."');
    }
    path += encodeURIComponent(text) + (parts[i + 1] ?? '');
  });
  return path;
}

/** Encodes every query name and value as a URL component, so "+" and "&" survive as data. */
export const componentCodec: HttpParameterCodec = {
  encodeKey: (key) => encodeURIComponent(key),
  encodeValue: (value) => encodeURIComponent(value),
  decodeKey: (key) => decodeURIComponent(key),
  decodeValue: (value) => decodeURIComponent(value),
};

/** A query value; undefined, null and the empty string leave the parameter out. */
export type QueryValue = string | number | boolean | null | undefined;

/** Builds query parameters in the given order, leaving out those without a value. */
export function queryParams(entries: readonly (readonly [string, QueryValue])[]): HttpParams {
  let params = new HttpParams({ encoder: componentCodec });
  for (const [name, value] of entries) {
    if (value === undefined || value === null || value === '') continue;
    params = params.append(name, String(value));
  }
  return params;
}
