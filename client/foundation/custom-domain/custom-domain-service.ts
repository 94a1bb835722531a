import { DOCUMENT } from '@angular/common';
import { Injectable, Injector, inject, signal } from '@angular/core';
import { firstValueFrom } from 'rxjs';
import { lazyApi } from '../../api/lazy-api';
import { StorageService } from '../storage/storage-service';
import { ThemeService, parseTheme } from '../theme/theme-service';
import { isKnownHost } from './known-hosts';

/** Local-storage key and cookie name of the custom-domain hand-off. */
export const CUSTOM_DOMAIN_KEY = '__cvh_cd';
/** How long a resolved custom domain is trusted without asking the service again. */
export const CUSTOM_DOMAIN_CACHE_MS = 86_400_000;

/** What is remembered about the custom domain that serves the client. */
export interface CustomDomainEntry {
  /** The page's host name the entry belongs to. */
  readonly host: string;
  /** Slug of the community. */
  readonly slug: string;
  /** Identifier of the community. */
  readonly communityId?: string | null;
  /** Default theme of the community. */
  readonly defaultTheme?: string | null;
  /** When the entry was written, in milliseconds since 1970. */
  readonly ts?: number;
}

/** Tells whether the client is served on a community's own domain, and which community that is. */
@Injectable({ providedIn: 'root' })
export class CustomDomainService {
  private readonly injector = inject(Injector);
  private readonly storage = inject(StorageService);
  private readonly theme = inject(ThemeService);
  private readonly document = inject(DOCUMENT);

  /** True on a community's custom domain. */
  readonly isCustomDomain = signal(false);
  /** Slug of the community the domain belongs to. */
  readonly resolvedSlug = signal<string | null>(null);
  /** Identifier of that community. */
  readonly resolvedCommunityId = signal<string | null>(null);
  /** True when the service knows no community for the domain. */
  readonly domainNotFound = signal(false);
  /** True until detection has finished. */
  readonly loading = signal(true);

  /** Works out the domain's community; never fails. */
  async detect(now: () => number = Date.now): Promise<void> {
    const host = this.document.defaultView?.location.hostname;
    if (host === undefined) {
      this.loading.set(false);
      return;
    }
    if (isKnownHost(host)) {
      this.isCustomDomain.set(false);
      this.loading.set(false);
      return;
    }
    this.isCustomDomain.set(true);

    const cached = this.readCache(host, now());
    if (cached) {
      this.apply(cached);
      this.loading.set(false);
      return;
    }
    const handedOver = this.takeCookie(host);
    if (handedOver) {
      this.apply(handedOver);
      this.writeCache({ ...handedOver, ts: now() });
      this.loading.set(false);
      return;
    }
    try {
      const api = await lazyApi(this.injector);
      const answer = await firstValueFrom(api.resolveDomain(host));
      if (answer.success && answer.slug) {
        const entry: CustomDomainEntry = {
          host,
          slug: answer.slug,
          communityId: answer.communityId ?? null,
          defaultTheme: answer.defaultTheme ?? null,
          ts: now(),
        };
        this.apply(entry);
        this.writeCache(entry);
      } else {
        this.domainNotFound.set(true);
      }
    } catch {
      this.domainNotFound.set(true);
    }
    this.loading.set(false);
  }

  private apply(entry: CustomDomainEntry): void {
    this.resolvedSlug.set(entry.slug);
    this.resolvedCommunityId.set(entry.communityId ?? null);
    this.theme.setCommunityDefault(parseTheme(entry.defaultTheme));
  }

  private readCache(host: string, now: number): CustomDomainEntry | null {
    const text = this.storage.get(CUSTOM_DOMAIN_KEY);
    if (text === null) return null;
    const entry = parseEntry(text);
    if (entry === undefined) return null;
    const valid =
      entry !== null && entry.host === host && typeof entry.ts === 'number' && now - entry.ts < CUSTOM_DOMAIN_CACHE_MS;
    if (valid) return entry;
    this.storage.remove(CUSTOM_DOMAIN_KEY);
    return null;
  }

  private writeCache(entry: CustomDomainEntry): void {
    this.storage.set(CUSTOM_DOMAIN_KEY, JSON.stringify(entry));
  }

  private takeCookie(host: string): CustomDomainEntry | null {
    try {
      const raw = this.document.cookie
        .split(';')
        .map((part) => part.trim())
        .find((part) => part.startsWith(`${CUSTOM_DOMAIN_KEY}=`));
      if (!raw) return null;
      const entry = parseEntry(decodeURIComponent(raw.slice(CUSTOM_DOMAIN_KEY.length + 1)));
      if (!entry || entry.host !== host) return null;
      this.document.cookie = `${CUSTOM_DOMAIN_KEY}=; max-age=0; path=/`;
      return entry;
    } catch {
      return null;
    }
  }
}

// Gives undefined for text that is not JSON (treated as absent), null for JSON that is not an
// entry (present but not valid), else the entry.
function parseEntry(text: string): CustomDomainEntry | null | undefined {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return undefined;
  }
  if (typeof value !== 'object' || value === null) return null;
  const record = value as Record<string, unknown>;
  if (typeof record['host'] !== 'string' || typeof record['slug'] !== 'string' || !record['slug']) return null;
  return {
    host: record['host'],
    slug: record['slug'],
    communityId: typeof record['communityId'] === 'string' ? record['communityId'] : null,
    defaultTheme: typeof record['defaultTheme'] === 'string' ? record['defaultTheme'] : null,
    ts: typeof record['ts'] === 'number' ? record['ts'] : undefined,
  };
}
