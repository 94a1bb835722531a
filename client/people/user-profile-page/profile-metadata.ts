import { DOCUMENT } from '@angular/common';
import { DestroyRef, Injectable, inject } from '@angular/core';
import { PublicProfile } from '../../api/records/public-profile';
import { imageSrc } from '../../realtime/chat-room/message-rules/safe-addresses';

const SCRIPT_ID = 'profile-structured-data';

/** The title of a profile page: "Ada Lovelace (@ada)", or the name alone without a user name. */
export function profileTitle(profile: PublicProfile): string {
  const name = profile.displayName || 'Profile';
  return profile.username ? `${name} (@${profile.username})` : name;
}

/** The description of a profile page for previews and search. */
export function profileDescription(profile: PublicProfile): string {
  return (
    profile.bio?.trim() || `${profile.displayName ?? ''} on Cloverhub — follow for updates, communities, and more.`
  );
}

/**
 * The document's title, description, type and structured data while a profile is shown; the
 * document gets its own title back when the page goes.
 */
@Injectable()
export class ProfileMetadata {
  private readonly document = inject(DOCUMENT);
  private readonly added: Element[] = [];
  private readonly previousTitle = this.document.title;

  constructor() {
    inject(DestroyRef).onDestroy(() => this.clear());
  }

  show(profile: PublicProfile, address: string): void {
    this.clear();
    this.document.title = profileTitle(profile);
    const description = profileDescription(profile);
    this.meta('name', 'description', description);
    this.meta('property', 'og:type', 'profile');
    this.meta('property', 'og:title', profileTitle(profile));
    const script = this.document.createElement('script');
    script.type = 'application/ld+json';
    script.id = SCRIPT_ID;
    // Text content of a JSON script is never run; "<" is escaped so the text cannot end the script.
    script.textContent = JSON.stringify({
      '@context': 'https://schema.org',
      '@type': 'ProfilePage',
      mainEntity: {
        '@type': 'Person',
        name: profile.displayName ?? '',
        url: address,
        description,
        ...(imageSrc(profile.profileImageUrl) ? { image: imageSrc(profile.profileImageUrl) } : {}),
      },
    }).replace(/</g, '\\u003c');
    this.document.head.appendChild(script);
    this.added.push(script);
  }

  private meta(kind: 'name' | 'property', key: string, content: string): void {
    const element = this.document.createElement('meta');
    element.setAttribute(kind, key);
    element.setAttribute('content', content);
    this.document.head.appendChild(element);
    this.added.push(element);
  }

  private clear(): void {
    for (const element of this.added.splice(0)) element.remove();
    this.document.title = this.previousTitle;
  }
}
