import { Component } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { PlainPage } from './plain-page';
import { MainLandmark } from '../controls/main-landmark';

@Component({
  imports: [PlainPage, MainLandmark],
  template: `<app-plain-page title="Dashboard" />`,
})
class Alone {}

@Component({
  imports: [PlainPage, MainLandmark],
  template: `<main appMain><app-plain-page title="Dashboard" /></main>`,
})
class InShell {}

describe('PlainPage', () => {
  it.each([
    ['alone, it is the main landmark', Alone],
    ["inside a shell's main, it adds none of its own", InShell],
  ])('%s, and is marked as a placeholder', async (_, host) => {
    const fixture = TestBed.createComponent<object>(host);
    await fixture.whenStable();
    const element = fixture.nativeElement as HTMLElement;
    expect(element.querySelectorAll('main').length).toBe(1);
    expect(element.querySelector('h1')?.textContent).toBe('Dashboard');
    expect(element.querySelector('app-plain-page')?.hasAttribute('data-placeholder')).toBe(true);
  });
});
